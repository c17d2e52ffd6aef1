// FindTheNew's card grid sizes by picture count and screen shape.
#include <gtest/gtest.h>

#include "games/memory/FindTheNew/FN_CellResizer.h"

namespace mentis::games {
namespace {

// The aspects 0.40 and 0.46 expect equal sizes. 0.5625 lies about 0.35 of the way from 0.46 to
// 0.75, where a cell going from 115 to 100 passes about 109.7, and the row expects 109. Five cards
// have no layout and give zeros.
TEST(CellResizer, FindTheNewAtTheFourAspects) {
    struct Case {
        int cards;
        float aspect;
        FN_CellSize size;
    };
    for (const Case& c : {
             Case{8, 0.40f, {115, 216, -12}},
             Case{8, 0.46f, {115, 216, -12}},
             Case{8, 0.5625f, {109, 207, -15}},  // the negative shift truncates toward zero
             Case{8, 0.75f, {100, 193, -21}},
             Case{2, 0.5625f, {130, 136, -7}},
             Case{24, 0.75f, {75, 209, -21}},
             Case{5, 0.75f, {0, 0, 0}},
         })
        EXPECT_EQ(FN_CellResizer::ComputeCellSize(c.cards, AspectFactor(c.aspect)), c.size)
            << c.cards << " cards at " << c.aspect;
}

// A count without a layout yields a cell of 0, as five cards do above, so a cell above 0 at both
// factors shows the count is covered.
TEST(CellResizer, EveryFindTheNewCountHasSizes) {
    for (float f : {0.0f, 1.0f})
        for (int cards : FN_CellResizer::kCardCounts) EXPECT_GT(FN_CellResizer::ComputeCellSize(cards, f).cell, 0) << cards;
}

}  // namespace
}  // namespace mentis::games
