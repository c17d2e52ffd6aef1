/*
 * Turns the level table's text into levels_ and joins its rows with stored progress.
 * ReadTableAndLoad fetches the text, LoadLevels rebuilds the list through parser_ and
 * ParseLevelData, and records are read and written through store(), which follows levelPrefix_.
 */
#include "games/common/LevelLoader.h"

#include "engine/core/Log.h"

namespace mentis::games {

ProgressStore& XX_LevelLoader::store() {
    // Built on first use and rebuilt when levelPrefix_ has changed, so records are not looked up
    // under an old prefix.
    if (!store_ || store_->prefix() != levelPrefix_) store_.emplace(levelPrefix_);
    return *store_;
}

void XX_LevelLoader::ReadTableAndLoad() {
    std::optional<std::string> text = tableSource_ ? tableSource_() : LoadLevelTableText(tableName_);
    if (!text) {
        // The resource reader has said why; a game's own source is reported here.
        if (tableSource_) engine::Log::error("Level table " + tableName_ + " not found; no levels");
        levels_.clear();
        return;
    }
    LoadLevels(*text);
}

void XX_LevelLoader::LoadLevels(std::string_view levelsFile) {
    levels_.clear();
    auto table = ReadLevelTable(levelsFile, tableName_, [this](LevelRowReader& row) -> std::shared_ptr<XX_Level> {
        std::shared_ptr<XX_Level> level = parser_ ? parser_(row) : std::make_shared<XX_Level>();
        if (!level) {
            row.Fail(0, "not a level of this game");
            return nullptr;
        }
        // Set after the parser has run, so the code is the one from the row whatever the parser
        // stored there.
        level->code_ = row.code();
        return level;
    });
    for (auto& level : table.levels) {
        ParseLevelData(level->code_, level->status_, level->score_);
        levels_.push_back(std::move(level));
    }
    store().Save();
}

void XX_LevelLoader::ParseLevelData(const std::string& lvlCode, LevelStatus& status, int& score) {
    const LevelProgress p = store().ParseLevelData(lvlCode);
    status = p.status;
    score = p.score;
}

void XX_LevelLoader::SaveLevelData(const std::string& lvlCode, LevelStatus status, int score) {
    store().SaveLevelData(lvlCode, status, score);
}

int XX_LevelLoader::IndexOf(const XX_Level* level) const {
    for (int i = 0; i < LevelCount(); ++i)
        if (levels_[i].get() == level) return i;
    return -1;
}

}  // namespace mentis::games
