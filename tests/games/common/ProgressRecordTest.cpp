// Progress records "status#score": reading, the never-stored and malformed cases, writing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/Prefs.h"
#include "games/common/ProgressRecord.h"
#include "tests/games/common/GamesTestSupport.h"

namespace mentis::games {
namespace {

using testing::LogCapture;
constexpr LevelStatus U = LevelStatus::Unlocked;
constexpr LevelStatus L = LevelStatus::Locked;

TEST(LevelProgressRecord, ParsesStatusHashScoreOnly) {
    struct Case {
        const char* record;
        std::optional<LevelProgress> expected;
    };
    // The two parts are treated differently: a score outside 0..100 is moved to the nearest limit,
    // but a status other than 0 or 1 rejects the record. Blanks around either part are ignored,
    // while a missing part, a third part or a fraction makes it unreadable.
    for (const Case& c : std::initializer_list<Case>{
             {"1#85", LevelProgress{U, 85}},
             {"0#0", LevelProgress{L, 0}},
             {"1#100", LevelProgress{U, 100}},
             {" 1 # 7 ", LevelProgress{U, 7}},
             {"1#150", LevelProgress{U, 100}},  // clamped, not thrown away
             {"1#-3", LevelProgress{U, 0}},
             {"NEW", std::nullopt},
             {"", std::nullopt},
             {"2#5", std::nullopt},
             {"-1#5", std::nullopt},
             {"1#", std::nullopt},
             {"#5", std::nullopt},
             {"1#85#3", std::nullopt},
             {"1-85", std::nullopt},
             {"1#8.5", std::nullopt},
             {"garbage", std::nullopt},
         })
        EXPECT_EQ(ParseProgressRecord(c.record), c.expected) << '"' << c.record << '"';
}

TEST(LevelProgressRecord, WritesTheStoredForm) {
    EXPECT_EQ(FormatProgressRecord({U, 85}), "1#85");
    EXPECT_EQ(FormatProgressRecord({L, 0}), "0#0");
    // The limit applies when writing as well, so an excessive score does not reach the store.
    EXPECT_EQ(FormatProgressRecord({U, 120}), "1#100");
}

TEST(LevelProgressRecord, OnlyCodeOneStartsUnlocked) {
    EXPECT_EQ(NewLevelProgress("1"), (LevelProgress{U, 0}));
    // The code is compared as text: "01" and "1 " would equal 1 as numbers but start locked.
    for (const char* code : {"2", "10", "01", "1 ", " 1", ""}) EXPECT_EQ(NewLevelProgress(code), (LevelProgress{L, 0})) << code;
}

TEST(LevelProgressRecord, ParseLevelDataReadsNewAndMalformedAsNewAndKeepsTheMalformedRecord) {
    struct Case {
        const char* code;
        std::optional<std::string> stored;  // null: never stored
        LevelProgress expected;
        std::string after;
        bool reported;
    };
    // "NEW" is handled like a record never stored: replaced by the starting record without a
    // report. "1#150" is the special case: the score comes back as 100, yet the record is reported
    // and keeps its 150, although ParseProgressRecord alone accepts it.
    for (const Case& c : std::initializer_list<Case>{
             {"1", std::nullopt, {U, 0}, "1#0", false},
             {"2", std::nullopt, {L, 0}, "0#0", false},
             {"1", "NEW", {U, 0}, "1#0", false},
             {"3", "1#85", {U, 85}, "1#85", false},
             {"3", "0#0", {L, 0}, "0#0", false},
             // An unreadable record is shown as new but stays as stored.
             {"1", "1;85", {U, 0}, "1;85", true},
             {"4", "7#x", {L, 0}, "7#x", true},
             {"4", "1#150", {U, 100}, "1#150", true},
         }) {
        // Created anew for each case, because several cases use the same code and would otherwise
        // see an earlier record.
        engine::Prefs prefs("");
        if (c.stored) prefs.SetString("PC_level_" + std::string(c.code), *c.stored);
        ProgressStore store("PC_level_", &prefs);
        LogCapture log;
        EXPECT_EQ(store.ParseLevelData(c.code), c.expected) << c.code << " " << c.stored.value_or("(none)");
        EXPECT_EQ(prefs.GetString("PC_level_" + std::string(c.code)), c.after);
        EXPECT_EQ(!log.lines.empty(), c.reported) << c.stored.value_or("(none)");
    }
}

TEST(LevelProgressRecord, SaveAndPeek) {
    engine::Prefs prefs("");
    ProgressStore store("FN_level_", &prefs);
    // Unlike ParseLevelData, Peek invents no starting progress for a level without a record.
    EXPECT_EQ(store.Peek("2"), std::nullopt);
    store.SaveLevelData("2", U, 85);
    EXPECT_EQ(prefs.GetString("FN_level_2"), "1#85");
    EXPECT_EQ(store.Peek("2"), (LevelProgress{U, 85}));
    prefs.SetString("FN_level_3", "broken");
    // An unreadable record gives the same answer as an absent one, so a caller cannot tell them
    // apart by Peek.
    EXPECT_EQ(store.Peek("3"), std::nullopt);
    EXPECT_EQ(prefs.GetString("FN_level_3"), "broken");  // peeking never writes
}

}  // namespace
}  // namespace mentis::games
