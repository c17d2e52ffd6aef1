// The in-game daily panel: dots per game and progress markers.
#include <gtest/gtest.h>

#include "core/daily/DailyStepPanel.h"

namespace mentis::daily::test {
namespace {
using D = DotMark;
using Dots = std::array<DotMark, kRunLength>;

// Checks how a list of game results becomes five dots, and how the run index picks an entry and a
// marker. A result passes only above 50, so 51 and 50 sit on either side of the limit. A -1 is a
// game still to play: the first one gets the arrow, while an empty list gives no arrow.
TEST(DailyStepPanel, DotsPassAboveFiftyAndArrowOnTheNextGame) {
    struct Case {
        std::vector<int> results;
        Dots dots;
    } cases[] = {
        {{-1, -1, -1, -1, -1}, {D::Next, D::Pending, D::Pending, D::Pending, D::Pending}},
        {{51, 50, 0, -1, -1}, {D::Passed, D::NotPassed, D::NotPassed, D::Next, D::Pending}},
        {{100, 51, 50, 0, 1}, {D::Passed, D::Passed, D::NotPassed, D::NotPassed, D::NotPassed}},
        {{}, {D::Pending, D::Pending, D::Pending, D::Pending, D::Pending}},
    };
    for (const Case& c : cases) EXPECT_EQ(StepDots(c.results), c.dots) << ::testing::PrintToString(c.results);
}

TEST(DailyStepPanel, TitleEntriesAndMarkersFollowTheRunIndex) {
    EXPECT_EQ(StepEntry(0, 5), 0u);
    EXPECT_EQ(StepEntry(4, 5), 4u);
    EXPECT_EQ(StepEntry(5, 5), std::nullopt);  // after the fifth game
    EXPECT_EQ(StepEntry(-1, 5), std::nullopt);
    EXPECT_EQ(StepEntry(2, 2), std::nullopt);  // a short list

    using M = StepMarker;
    // The run index counts from 0 and marker numbers from 1, so index 2 makes marker 3 the current
    // one.
    const M third[] = {M::Completed, M::Completed, M::Current, M::Hidden, M::Hidden};
    for (int num = 1; num <= 5; ++num) EXPECT_EQ(StepMarkerFor(2, num), third[num - 1]) << num;
    EXPECT_EQ(StepMarkerFor(0, 1), M::Current);
}

}  // namespace
}  // namespace mentis::daily::test
