/*
 * Converts level records between text and values and adds up a game's scores. Stored records come
 * in through ReadStoredLevel, which reports absent, new and damaged ones alike as nothing;
 * IsUnreadableLevel then lets GameScoreSum tell a damaged record from a level never played.
 * Parsing first keeps the score as written, so that the stored reader can log an out-of-range
 * value before clamping it, while ParseLevelRecord clamps silently. Preferences are only read
 * here, never written.
 */
#include "core/progress/LevelRecord.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace mentis::progress {
namespace {

// A plain decimal integer: optional sign, white space around it tolerated.
std::optional<int> Integer(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so the plus is removed by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "85x" stops at the x and is refused. A number too large for
    // int sets ec and is refused too.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Status and score as written.
std::optional<LevelRecord> ParseUnclamped(std::string_view text) {
    const auto hash = text.find('#');
    if (hash == std::string_view::npos || text.find('#', hash + 1) != std::string_view::npos) return std::nullopt;
    const auto status = Integer(text.substr(0, hash));
    const auto score = Integer(text.substr(hash + 1));
    // Refusing any status but 0 and 1 keeps the cast below within the named LevelStatus values.
    if (!status || !score || (*status != 0 && *status != 1)) return std::nullopt;
    return LevelRecord{static_cast<LevelStatus>(*status), *score};
}

// A value no record can hold, to tell "absent" from "stored but not a text".
constexpr const char* kNotAText = "\x01";

}  // namespace

std::string LevelKey(std::string_view prefix, std::string_view levelCode) {
    std::string key(prefix);
    key += levelCode;
    return key;
}

std::optional<LevelRecord> ParseLevelRecord(std::string_view text) {
    auto record = ParseUnclamped(text);
    if (record) record->score = std::clamp(record->score, 0, kMaxScore);
    return record;
}

std::string FormatLevelRecord(LevelRecord record) {
    // Clamping on the way out as well means an Unlocked record with score 130 is written as
    // "1#100".
    return std::to_string(static_cast<int>(record.status)) + "#" + std::to_string(std::clamp(record.score, 0, kMaxScore));
}

std::optional<LevelRecord> ReadStoredLevel(const engine::Prefs& prefs, std::string_view prefix,
                                           std::string_view levelCode) {
    const std::string key = LevelKey(prefix, levelCode);
    if (!prefs.HasKey(key)) return std::nullopt;
    // The key is known to exist, so getting the default back means that the stored value is not a
    // text.
    const std::string text = prefs.GetString(key, kNotAText);
    if (text == kNewRecord) return std::nullopt;
    auto record = text == kNotAText ? std::nullopt : ParseUnclamped(text);
    if (!record) {
        engine::Log::warning("Progress: level record '" + key + "' is not status#score (" +
                             (text == kNotAText ? std::string("not a text") : "'" + text + "'") +
                             "); reading it as a new level");
        return std::nullopt;
    }
    // A score out of range does not make the record unreadable: "1#130" is logged and counts as
    // 100.
    if (record->score < 0 || record->score > kMaxScore) {
        record->score = std::clamp(record->score, 0, kMaxScore);
        engine::Log::warning("Progress: level record '" + key + "' ('" + text + "') has a score outside 0..100; read as " +
                             std::to_string(record->score));
    }
    return record;
}

bool IsUnreadableLevel(const engine::Prefs& prefs, std::string_view prefix, std::string_view levelCode) {
    const std::string key = LevelKey(prefix, levelCode);
    if (!prefs.HasKey(key)) return false;
    const std::string text = prefs.GetString(key, kNotAText);
    // Must accept and refuse the same texts as ReadStoredLevel, or GameScoreSum would stop at a
    // damaged record or run past a new one.
    return text != kNewRecord && (text == kNotAText || !ParseUnclamped(text));
}

LevelRecord NewLevelRecord(std::string_view levelCode) {
    return {levelCode == "1" ? LevelStatus::Unlocked : LevelStatus::Locked, 0};
}

LevelRecord ReadLevel(const engine::Prefs& prefs, std::string_view prefix, std::string_view levelCode) {
    if (auto stored = ReadStoredLevel(prefs, prefix, levelCode)) return *stored;
    return NewLevelRecord(levelCode);
}

int GameScoreSum(const engine::Prefs& prefs, std::string_view prefix, int maxLevels) {
    int sum = 0;
    for (int level = 1; level <= maxLevels; ++level) {
        const std::string code = std::to_string(level);
        // With "1#80", a damaged record, "1#50", nothing and "1#90", the sum is 80 + 0 + 50 = 130:
        // level 2 is passed over, level 4 ends the loop and level 5 is not reached. A stored "0#0"
        // adds nothing but does not end it.
        if (const auto record = ReadStoredLevel(prefs, prefix, code))
            sum += record->score;
        else if (!IsUnreadableLevel(prefs, prefix, code))
            break;
    }
    return sum;
}

}  // namespace mentis::progress
