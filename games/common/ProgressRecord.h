#pragma once
// The player's progress per level: one preference string "status#score" under the game's level
// prefix followed by the level code ("PC_level_3" -> "1#85").
#include <optional>
#include <string>
#include <string_view>

#include "core/progress/LevelRecord.h"

namespace engine {
class Prefs;
}

namespace mentis::games {

// Every game's XX_LevelStatus is this enumeration (`using PC_LevelStatus = LevelStatus;`); it is
// the one the menu's cards read, so both sides agree on every record.
using LevelStatus = progress::LevelStatus;

struct LevelProgress {
    LevelStatus status = LevelStatus::Locked;
    int score = 0;  // 0..100
    bool operator==(const LevelProgress&) const = default;
};

using progress::kNewRecord;

// A completed level is an unlocked one with the full score; there is no third status.
constexpr bool IsCompleted(LevelProgress p) { return p.status == LevelStatus::Unlocked && p.score >= 100; }

// The progress of a level that has no record yet: only code "1" (exactly) starts unlocked.
LevelProgress NewLevelProgress(std::string_view code);

// "1#85" -> Unlocked, 85. Null for anything that is not an integer status 0 or 1, "#" and an
// integer score (white space around either number is tolerated). A score outside 0..100 is
// clamped into it.
std::optional<LevelProgress> ParseProgressRecord(std::string_view record);
// The stored form: status digit, "#", score without leading zeros (clamped to 0..100).
std::string FormatProgressRecord(LevelProgress progress);

// The records of one game, under its level prefix ("PC_level_"), in a preference store.
class ProgressStore {
public:
    // A null store means engine::Prefs::Global() at each call, so a store swapped in later is used.
    explicit ProgressStore(std::string levelPrefix, engine::Prefs* prefs = nullptr);

    const std::string& prefix() const { return prefix_; }
    std::string Key(std::string_view code) const { return prefix_ + std::string(code); }

    // Reads a level's record. A record never stored reads as new (Unlocked 0 for code "1", else
    // Locked 0) and that value is written back at once; a malformed one is reported and read the
    // same way but left as stored. The caller saves the store (LoadLevels does, once).
    LevelProgress ParseLevelData(std::string_view code);
    // The stored progress without writing anything; null when absent or malformed.
    std::optional<LevelProgress> Peek(std::string_view code) const;
    // A record is stored for the level that cannot be read; it is never overwritten but by a score.
    bool Unreadable(std::string_view code) const;
    // Writes the record (score clamped to 0..100) and saves the store.
    void SaveLevelData(std::string_view code, LevelStatus status, int score);
    bool Save();

private:
    engine::Prefs& prefs() const;

    std::string prefix_;
    engine::Prefs* prefs_;
};

}  // namespace mentis::games
