/*
 * Exercises the counting of throws within a level. Begin opens a throw and Close adds its score,
 * answering true when the level's length is reached; MeanScore then gives the rounded average.
 * MarkNewLevel makes the next Begin clear count and sum, while an unmarked Begin keeps both.
 */
#include "games/common/PanelSequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace mentis::games {
namespace {

TEST(PanelSequence, TheLastThrowEndsTheLevelWithTheMeanRoundedHalfToEven) {
    struct Case {
        int length;
        std::vector<double> throws;
        int mean;
    };
    // 165 / 2 = 82.5 goes down to 82 and 185 / 2 = 92.5 to 92, both to the even neighbour;
    // rounding halves up would give 83 and 93.
    for (const Case& c : {Case{2, {65, 100}, 82}, Case{3, {80, 80, 65}, 75}, Case{2, {85, 100}, 92},
                          Case{1, {55}, 55}, Case{4, {0, 0, 0, 0}, 0}}) {
        PanelSequence s;
        s.Begin(c.length);
        for (std::size_t i = 0; i < c.throws.size(); ++i) {
            const bool last = i + 1 == c.throws.size();
            EXPECT_EQ(s.Close(c.throws[i]), last) << "throw " << i + 1 << " of " << c.length;
            if (!last) s.Begin(c.length);
        }
        EXPECT_TRUE(s.complete());
        EXPECT_EQ(s.MeanScore(), c.mean) << c.length << " throws";
        EXPECT_TRUE(s.newLevelPending());
        EXPECT_FALSE(s.Close(100)) << "a complete level takes no further throw";
        EXPECT_EQ(s.MeanScore(), c.mean);
    }
}

TEST(PanelSequence, AMarkedLevelStartsAgainWhileAPanelWithinTheLevelKeepsTheCount) {
    PanelSequence s;
    EXPECT_EQ(s.MeanScore(), 0) << "nothing closed yet";
    s.Begin(5);
    s.Close(100);
    s.Begin(5);
    s.Close(50);
    s.Begin(5);
    // Two throws are closed; the third Begin alone counts nothing.
    EXPECT_EQ(s.index(), 2);
    EXPECT_DOUBLE_EQ(s.accumScore(), 150);

    s.MarkNewLevel();  // Restart after two of five throws
    s.Begin(5);
    EXPECT_EQ(s.index(), 0);
    EXPECT_DOUBLE_EQ(s.accumScore(), 0);

    // A level row of no throws still ends after one.
    s.MarkNewLevel();
    s.Begin(0);
    EXPECT_TRUE(s.Close(70));
    EXPECT_EQ(s.MeanScore(), 70);
}

}  // namespace
}  // namespace mentis::games
