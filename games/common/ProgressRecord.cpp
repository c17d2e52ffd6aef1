#include "games/common/ProgressRecord.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "games/common/LevelTable.h"

namespace mentis::games {

LevelProgress NewLevelProgress(std::string_view code) {
    return {code == "1" ? LevelStatus::Unlocked : LevelStatus::Locked, 0};
}

namespace {

// Status and score as written, before the score is clamped.
std::optional<LevelProgress> parseUnclamped(std::string_view record) {
    const std::size_t hash = record.find('#');
    if (hash == std::string_view::npos || record.find('#', hash + 1) != std::string_view::npos) return std::nullopt;
    const std::optional<int> status = ParseIntField(record.substr(0, hash));
    const std::optional<int> score = ParseIntField(record.substr(hash + 1));
    if (!status || !score || (*status != 0 && *status != 1)) return std::nullopt;
    return LevelProgress{static_cast<LevelStatus>(*status), *score};
}

}  // namespace

std::optional<LevelProgress> ParseProgressRecord(std::string_view record) {
    std::optional<LevelProgress> p = parseUnclamped(record);
    if (p) p->score = std::clamp(p->score, 0, 100);
    return p;
}

std::string FormatProgressRecord(LevelProgress progress) {
    return std::to_string(static_cast<int>(progress.status)) + "#" + std::to_string(std::clamp(progress.score, 0, 100));
}

ProgressStore::ProgressStore(std::string levelPrefix, engine::Prefs* prefs)
    : prefix_(std::move(levelPrefix)), prefs_(prefs) {}

engine::Prefs& ProgressStore::prefs() const { return prefs_ ? *prefs_ : engine::Prefs::Global(); }

LevelProgress ProgressStore::ParseLevelData(std::string_view code) {
    const std::string key = Key(code);
    const std::string record = prefs().GetString(key, std::string(kNewRecord));
    if (record != kNewRecord) {
        if (std::optional<LevelProgress> p = parseUnclamped(record)) {
            if (p->score < 0 || p->score > 100) {
                p->score = std::clamp(p->score, 0, 100);
                engine::Log::warning("Progress record " + key + " \"" + record + "\": score outside 0..100, read as " +
                                     std::to_string(p->score));
            }
            return *p;
        }
        engine::Log::error("Progress record " + key + " \"" + record + "\" is not status#score; read as " +
                           std::string(kNewRecord));
    }
    const LevelProgress fresh = NewLevelProgress(code);
    prefs().SetString(key, FormatProgressRecord(fresh));
    return fresh;
}

std::optional<LevelProgress> ProgressStore::Peek(std::string_view code) const {
    const std::string key = Key(code);
    if (!prefs().HasKey(key)) return std::nullopt;
    return ParseProgressRecord(prefs().GetString(key, std::string(kNewRecord)));
}

void ProgressStore::SaveLevelData(std::string_view code, LevelStatus status, int score) {
    prefs().SetString(Key(code), FormatProgressRecord({status, score}));
    prefs().Save();
}

bool ProgressStore::Save() { return prefs().Save(); }

}  // namespace mentis::games
