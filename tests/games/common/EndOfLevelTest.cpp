// End of a level: score bands and end-text keys, final time text, time score, rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "games/common/EndOfLevel.h"

namespace mentis::games {
namespace {

// Draws 400 keys and keeps the distinct ones, so comparing the result with a set shows both that
// each expected key turns up and that no other does. The fixed seed makes the outcome the same on
// each run.
std::set<std::string> keysDrawn(EndTextFamily family, int score, int bar = kTapColorsBar) {
    engine::Random random(12345);
    std::set<std::string> keys;
    for (int i = 0; i < 400; ++i) keys.insert(EndTextKey(family, score, bar, random));
    return keys;
}

TEST(ScoreBands, EdgesOfEachBand) {
    struct Case {
        int score;
        char band;
    };
    // The scores come in pairs around each edge, 50 and 51, 70 and 71, 90 and 91: the upper limit
    // belongs to the lower band.
    for (const Case& c : {Case{0, 'a'}, Case{50, 'a'}, Case{51, 'b'}, Case{70, 'b'}, Case{71, 'c'}, Case{90, 'c'},
                          Case{91, 'd'}, Case{100, 'd'}})
        EXPECT_EQ(BandLetter(ScoreBandOf(c.score)), c.band) << c.score;
}

TEST(EndText, FamiliesPAndLDrawOneToThreeAndOneToTwoAfterD) {
    using Keys = std::set<std::string>;
    EXPECT_EQ(keysDrawn(EndTextFamily::P, 50),
              (Keys{"PC_levelcompleted_a1", "PC_levelcompleted_a2", "PC_levelcompleted_a3"}));
    EXPECT_EQ(keysDrawn(EndTextFamily::P, 71),
              (Keys{"PC_levelcompleted_c1", "PC_levelcompleted_c2", "PC_levelcompleted_c3"}));
    // Band d has two texts where the others have three, so a suffix drawn from one to three here
    // would name a key outside the set.
    EXPECT_EQ(keysDrawn(EndTextFamily::P, 91), (Keys{"PC_levelcompleted_d1", "PC_levelcompleted_d2"}));
    EXPECT_EQ(keysDrawn(EndTextFamily::L, 51), (Keys{"levelcompleted_b1", "levelcompleted_b2", "levelcompleted_b3"}));
    EXPECT_EQ(keysDrawn(EndTextFamily::L, 100), (Keys{"levelcompleted_d1", "levelcompleted_d2"}));
}

TEST(EndText, FamilyTFailsBelowTheGameBar) {
    using Keys = std::set<std::string>;
    const Keys pass = {"TC_levelcompleted_1", "TC_levelcompleted_2", "TC_levelcompleted_3", "TC_levelcompleted_4"};
    // This family knows only pass and fail, with no bands. Reaching the bar is enough: 100 passes
    // a bar of 100 and 30 passes one of 30, while one point less gives the single fail key.
    EXPECT_EQ(keysDrawn(EndTextFamily::T, 99, kTapColorsBar), Keys{"TC_fail"});
    EXPECT_EQ(keysDrawn(EndTextFamily::T, 100, kTapColorsBar), pass);
    EXPECT_EQ(keysDrawn(EndTextFamily::T, 29, kPuzzlesBar), Keys{"TC_fail"});
    EXPECT_EQ(keysDrawn(EndTextFamily::T, 30, kPuzzlesBar), pass);
}

TEST(EndText, SuffixIsDrawnFromTheSharedGenerator) {
    // The overloads without a generator have to draw from the global one. Seeding both with 99
    // gives equal texts only if the two forms also use up the same draws; an extra one would shift
    // the keys that follow.
    engine::Random::Global().InitState(99);
    std::string fromGlobal;
    for (int i = 0; i < 8; ++i) fromGlobal += EndTextKey(EndTextFamily::P, 10 * i) + FamilyTEndTextKey(100, 100);
    engine::Random same(99);
    std::string fromSeed;
    for (int i = 0; i < 8; ++i)
        fromSeed += EndTextKey(EndTextFamily::P, 10 * i, kTapColorsBar, same) + FamilyTEndTextKey(100, 100, same);
    EXPECT_EQ(fromGlobal, fromSeed);
}

TEST(EndText, ScoreText) {
    EXPECT_EQ(ScoreText(85), "85/100");
    EXPECT_EQ(ScoreText(0), "0/100");
}

TEST(EndTextFinalTime, MinutesAndSecondsOrSixtyPlus) {
    struct Case {
        int seconds;
        const char* text;
    };
    // 3599 is the last time written as minutes and seconds; from 3600 on the text is fixed, and a
    // negative time counts as zero.
    for (const Case& c : {Case{0, "00:00"}, Case{9, "00:09"}, Case{65, "01:05"}, Case{600, "10:00"},
                          Case{3599, "59:59"}, Case{3600, "60'+"}, Case{100000, "60'+"}, Case{-5, "00:00"}})
        EXPECT_EQ(FinalTimeText(c.seconds), c.text) << c.seconds;

    EXPECT_EQ(FinalTimeText(65.99f), "01:05");  // truncated, not rounded
    EXPECT_EQ(FinalTimeText(3599.9f), "59:59");
    EXPECT_EQ(FinalTimeText(3600.0f), "60'+");
    // 1e20 does not fit in an int, and converting it would be undefined, so the hour limit has to
    // be applied to the float first. NaN below must likewise be caught before any conversion.
    EXPECT_EQ(FinalTimeText(1e20f), "60'+");
    EXPECT_EQ(FinalTimeText(-3.0f), "00:00");
    EXPECT_EQ(FinalTimeText(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

TEST(EndTextFinalTime, RunningClockCountsPastTheHour) {
    // Minutes are not carried into hours: 3665 = 61 * 60 + 5, and from 100 minutes the text grows
    // by a digit.
    EXPECT_EQ(RunningTimeText(65), "01:05");
    EXPECT_EQ(RunningTimeText(3665), "61:05");
    EXPECT_EQ(RunningTimeText(6000), "100:00");
}

TEST(TimeScore, ExpectedSixtySeconds) {
    struct Case {
        float t;
        int score;
    };
    // Full score up to the expected time, then a straight fall to zero at twice that time: 75 s is
    // 15 over, so (1 - 15 / 60) * 100 = 75. At 119.9 the remaining fraction of a point is cut off.
    for (const Case& c : {Case{0, 100}, Case{59.5f, 100}, Case{60, 100}, Case{75, 75}, Case{90, 50}, Case{119.9f, 0},
                          Case{120, 0}, Case{121, 0}}) {
        EXPECT_EQ(TimeScore(c.t, 60), c.score) << c.t;
        EXPECT_EQ(TimeScoreByDeduction(c.t, 60), c.score) << c.t;
    }
}

TEST(TimeScore, SinglePrecisionVariantsDifferWhereTheDesignSaysTheyMay) {
    // (1 - 0.4 / 5) * 100 lands just below 92 in single precision; 100 - 40 / 5 does not.
    EXPECT_EQ(TimeScore(5.4f, 5), 91);
    // Cutting to a whole number turns that tiny shortfall into a full point, so swapping one
    // variant for the other can change a score.
    EXPECT_EQ(TimeScoreByDeduction(5.4f, 5), 92);
}

TEST(TimeScore, ZeroOrBrokenExpectedTimeNeverDivides) {
    // Zero seconds is not past an expected time of zero and earns the full score; any later time
    // scores zero without reaching the division.
    EXPECT_EQ(TimeScore(0, 0), 100);
    EXPECT_EQ(TimeScore(0.5f, 0), 0);
    EXPECT_EQ(TimeScoreByDeduction(3, 0), 0);
    EXPECT_EQ(TimeScore(std::nanf(""), 60), 0);
    EXPECT_EQ(TimeScore(10, std::nanf("")), 0);
}

TEST(ScoreRounding, HalfToEven) {
    struct Case {
        double value;
        int rounded;
    };
    // Exact ties go to the even neighbour, so 82.5 gives 82 but 99.5 gives 100, while 2.5001 is no
    // tie and rounds up. NaN becomes 0, and a value too large for an int stops at its maximum.
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{82.5, 82}, Case{2.4999, 2},
                          Case{2.5001, 3}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.6, -3}, Case{99.5, 100},
                          Case{std::nan(""), 0}, Case{1e12, std::numeric_limits<int>::max()}})
        EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace mentis::games
