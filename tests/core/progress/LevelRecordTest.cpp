// Level records as the menu and the games read them: the record form, what reads as a new level,
// and the score sum that stops at the first level never played.
#include <gtest/gtest.h>

#include <vector>

#include "core/progress/LevelRecord.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace mentis::progress {
namespace {

class Logged : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Log::setSink([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    void TearDown() override { engine::Log::setSink(previous_); }
    std::vector<std::string> lines;
    engine::Prefs prefs{""};  // in memory

private:
    engine::Log::Sink previous_;
};

TEST(LevelRecordForm, ParsesStatusAndScoreAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        LevelStatus status;
        int score;
    };
    const Case cases[] = {
        {"1#85", true, LevelStatus::Unlocked, 85},
        {"0#0", true, LevelStatus::Locked, 0},
        {"1#100", true, LevelStatus::Unlocked, 100},
        {" 1 # 42 ", true, LevelStatus::Unlocked, 42},  // spaces around the numbers, as the tables allow
        {"1#150", true, LevelStatus::Unlocked, 100},    // a score beyond the range is clamped
        {"1#-5", true, LevelStatus::Unlocked, 0},
        {"NEW", false, {}, 0},
        {"", false, {}, 0},
        {"2#50", false, {}, 0},  // no third status
        {"1#", false, {}, 0},
        {"#50", false, {}, 0},
        {"1#5#0", false, {}, 0},
        {"1;85", false, {}, 0},
        {"1#8.5", false, {}, 0},
        {"one#85", false, {}, 0},
        {"1#99999999999", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ParseLevelRecord(c.text);
        ASSERT_EQ(r.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->score, c.score);
        EXPECT_EQ(ParseLevelRecord(FormatLevelRecord(*r))->score, c.score);
    }
    EXPECT_EQ(FormatLevelRecord({LevelStatus::Unlocked, 85}), "1#85");
    EXPECT_EQ(LevelKey("PC_level_", "3"), "PC_level_3");
}

TEST_F(Logged, NeverStoredOrDamagedRecordsReadAsNewLevels) {
    prefs.SetString("TC_level_1", "1#70");
    prefs.SetString("TC_level_2", "garbage");
    prefs.SetInt("TC_level_3", 12);  // not a text at all
    prefs.SetString("TC_level_4", "NEW");

    EXPECT_EQ(ReadLevel(prefs, "TC_level_", "1").score, 70);
    struct Case {
        const char* code;
        LevelStatus status;
        int logLines;
    };
    // Only the level whose code is exactly "1" opens by itself.
    const Case newLevels[] = {{"2", LevelStatus::Locked, 1}, {"3", LevelStatus::Locked, 1},
                              {"4", LevelStatus::Locked, 0}, {"5", LevelStatus::Locked, 0}};
    for (const Case& c : newLevels) {
        SCOPED_TRACE(c.code);
        lines.clear();
        EXPECT_FALSE(ReadStoredLevel(prefs, "TC_level_", c.code));
        const LevelRecord r = ReadLevel(prefs, "TC_level_", c.code);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.score, 0);
        EXPECT_EQ(static_cast<int>(lines.size()), 2 * c.logLines);  // one line per read, two reads
        if (c.logLines) {
            EXPECT_NE(lines[0].find("TC_level_"), std::string::npos);
        }
    }
    EXPECT_EQ(ReadLevel(prefs, "XX_level_", "1").status, LevelStatus::Unlocked);
    EXPECT_EQ(ReadLevel(prefs, "XX_level_", "01").status, LevelStatus::Locked);
    EXPECT_EQ(ReadLevel(prefs, "XX_level_", "1 ").status, LevelStatus::Locked);
    // Reading never writes.
    EXPECT_FALSE(prefs.HasKey("XX_level_1"));
    EXPECT_EQ(prefs.GetString("TC_level_2", ""), "garbage");
}

TEST_F(Logged, ScoreSumStopsAtTheFirstLevelNeverPlayed) {
    struct Case {
        const char* what;
        std::vector<const char*> records;  // levels 1, 2, ...; null leaves the level unstored
        int maxLevels;
        int sum;
    };
    const Case cases[] = {
        {"nothing stored", {}, 30, 0},
        {"all counted", {"1#100", "1#50", "0#0"}, 30, 150},
        {"level 3 missing hides the later ones", {"1#40", "1#60", nullptr, "1#100", "1#100"}, 30, 100},
        {"a damaged record counts 0 and the sum goes on", {"1#40", "oops", "1#100", "NEW", "1#9"}, 30, 140},
        {"only up to the card's level count", {"1#10", "1#20", "1#30"}, 2, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        for (std::size_t i = 0; i < c.records.size(); ++i)
            if (c.records[i]) prefs.SetString("SU_level_" + std::to_string(i + 1), c.records[i]);
        EXPECT_EQ(GameScoreSum(prefs, "SU_level_", c.maxLevels), c.sum);
    }
}

}  // namespace
}  // namespace mentis::progress
