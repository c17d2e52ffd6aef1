#pragma once
// A game's level list: the rows of its level table joined with the stored progress of each level.
// The loader is a component on the controller's object; the controller says how a row becomes
// its game's level record.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "games/common/LevelTable.h"
#include "games/common/ProgressRecord.h"

namespace mentis::games {

// One level: the table's code and the stored progress. Games derive their own record with the
// fields of their table (PC_Level adds cardAmount_, minTime_, ...).
struct XX_Level {
    XX_Level() = default;
    explicit XX_Level(std::string code) : code_(std::move(code)) {}
    virtual ~XX_Level() = default;

    std::string code_;
    LevelStatus status_ = LevelStatus::Locked;
    int score_ = 0;
};

// Builds a level record from a row (the reader gives field 0 as code() and the game's fields
// from 1 on); a row the reader rejects is reported and left out.
using LevelRowParser = std::function<std::shared_ptr<XX_Level>(LevelRowReader& row)>;

class XX_LevelLoader : public engine::Behaviour<XX_LevelLoader> {
public:
    // Set by the controller before the first load.
    std::string levelPrefix_;  // "PC_level_"
    std::string tableName_;    // "PC_Levels"
    LevelRowParser parser_;
    // The table's text; by default the text resource named tableName_.
    std::function<std::optional<std::string>()> tableSource_;

    std::vector<std::shared_ptr<XX_Level>> levels_;

    // Reads the table (tableSource_ or the resource) and calls LoadLevels with it.
    void ReadTableAndLoad();
    // Rebuilds levels_ from the table text and the stored records, then saves the store once.
    void LoadLevels(std::string_view levelsFile);
    // Reads one record; a level never stored gets the record of a new level, written at once.
    void ParseLevelData(const std::string& lvlCode, LevelStatus& status, int& score);
    // Writes one record and saves the store.
    void SaveLevelData(const std::string& lvlCode, LevelStatus status, int score);
    void ReloadLevels() { ReadTableAndLoad(); }

    ProgressStore& store();
    int LevelCount() const { return static_cast<int>(levels_.size()); }
    // The list position of a level, or -1.
    int IndexOf(const XX_Level* level) const;

private:
    std::optional<ProgressStore> store_;
};

}  // namespace mentis::games
