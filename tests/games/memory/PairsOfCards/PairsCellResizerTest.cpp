// PairsOfCards' card grid sizes by card count and screen shape.
#include <gtest/gtest.h>

#include "games/memory/PairsOfCards/PC_CellResizer.h"

namespace mentis::games {
namespace {

// The sizes are compared exactly. For 12 cards the cell is 70 at both 0.40 and 0.46, then grows to
// 87 and 120 as the screen widens. Ten cards is a count without a layout and yields all zeros
// instead of an error.
TEST(CellResizer, PairsOfCardsAtTheFourAspects) {
    struct Case {
        int cards;
        float aspect;
        PC_CellSize size;
    };
    for (const Case& c : {
             Case{12, 0.40f, {70, 5, 20, 80}},
             Case{12, 0.46f, {70, 5, 20, 80}},
             Case{12, 0.5625f, {87, 10, 20, 51}},
             Case{12, 0.75f, {120, 20, 20, 0}},
             Case{16, 0.5625f, {70, 6, 32, 74}},
             Case{6, 0.75f, {165, 5, 5, 0}},
             Case{24, 0.40f, {55, 5, 15, 30}},
             Case{10, 0.5625f, {0, 0, 0, 0}},
         })
        EXPECT_EQ(PC_CellResizer::ComputeCellSize(c.cards, AspectFactor(c.aspect)), c.size)
            << c.cards << " cards at " << c.aspect;
}

// Checks both ends of the aspect factor, 0 and 1, so that no listed card count falls through to
// the zero size.
TEST(CellResizer, EveryPairsOfCardsCountHasSizes) {
    for (float f : {0.0f, 1.0f})
        for (int cards : PC_CellResizer::kCardCounts) EXPECT_GT(PC_CellResizer::ComputeCellSize(cards, f).cell, 0) << cards;
}

}  // namespace
}  // namespace mentis::games
