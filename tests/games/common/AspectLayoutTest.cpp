// Aspect factor and the card-grid resizers of PairsOfCards and FindTheNew.
#include <gtest/gtest.h>

#include "games/common/AspectLayout.h"

namespace mentis::games {
namespace {

TEST(CellAspectFactor, NarrowToWide) {
    EXPECT_EQ(AspectFactor(0.40f), 0.0f);
    EXPECT_EQ(AspectFactor(0.46f), 0.0f);
    EXPECT_NEAR(AspectFactor(0.5625f), 0.353448f, 1e-6f);
    EXPECT_EQ(AspectFactor(0.75f), 1.0f);
    EXPECT_EQ(AspectFactor(1.33f), 1.0f);
}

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

TEST(CellResizer, EveryListedCountHasSizes) {
    for (float f : {0.0f, 1.0f}) {
        for (int cards : PC_CellResizer::kCardCounts) EXPECT_GT(PC_CellResizer::ComputeCellSize(cards, f).cell, 0) << cards;
        for (int cards : FN_CellResizer::kCardCounts) EXPECT_GT(FN_CellResizer::ComputeCellSize(cards, f).cell, 0) << cards;
    }
}

}  // namespace
}  // namespace mentis::games
