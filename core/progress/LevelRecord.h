#pragma once
// The stored progress of one level: the preference string "status#score" under the game's level
// prefix followed by the level code. The games and the menu's category cards read it through here,
// so a damaged record is treated the same way everywhere: as a level never played.
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace mentis::progress {

enum class LevelStatus : int { Locked = 0, Unlocked = 1 };

struct LevelRecord {
    LevelStatus status = LevelStatus::Locked;
    int score = 0;  // 0 to 100
};

// What a record that was never stored reads as.
inline constexpr std::string_view kNewRecord = "NEW";
inline constexpr int kMaxScore = 100;

// prefix + code, as "PC_level_" + "3".
std::string LevelKey(std::string_view prefix, std::string_view levelCode);

// "1#85" -> Unlocked, 85. Nothing for "NEW" and for anything that is not an integer status 0 or 1,
// one "#" and an integer score (white space around either tolerated); the score is clamped to
// 0..100. The games' own record reader follows the same rules, so a card counts what a game shows.
std::optional<LevelRecord> ParseLevelRecord(std::string_view text);
std::string FormatLevelRecord(LevelRecord record);

// The stored record, or nothing when the level reads as new. A record that is there but cannot be
// read (wrong form, or not a text) is logged once per read and reads as new; a score outside
// 0..100 is logged and clamped.
std::optional<LevelRecord> ReadStoredLevel(const engine::Prefs& prefs, std::string_view prefix,
                                           std::string_view levelCode);

// Whether a record is stored under the level's key that cannot be read (neither "NEW" nor
// status#score). Such a record reads as new for display but is kept as it is: nothing overwrites
// it until the player sets a new score on that level.
bool IsUnreadableLevel(const engine::Prefs& prefs, std::string_view prefix, std::string_view levelCode);

// What a level starts with when it reads as new: only the level whose code is exactly "1" is open.
LevelRecord NewLevelRecord(std::string_view levelCode);

// The stored record, or the new level's record.
LevelRecord ReadLevel(const engine::Prefs& prefs, std::string_view prefix, std::string_view levelCode);

// The sum of the scores of levels 1, 2, ... up to maxLevels, stopping at the first level never
// played: levels after a gap are not counted. An unreadable record counts 0 and the sum goes on.
int GameScoreSum(const engine::Prefs& prefs, std::string_view prefix, int maxLevels);

}  // namespace mentis::progress
