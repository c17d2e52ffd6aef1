// The four-step progress of a category card, in single precision as the cards compute it.
#include <gtest/gtest.h>


#include "core/menu/CardProgress.h"

namespace mentis::menu {
namespace {

TEST(CardProgress, StepFillAndTextFromTheScoreSum) {
    constexpr int k8 = 8 * 30 * 100;  // a card of eight games
    constexpr int k6 = 6 * 30 * 100;
    // The float values the card computes: total x 0.33 and total x 0.66 in single precision.
    const float t1 = static_cast<float>(k8) * 0.33f;
    const float t2 = static_cast<float>(k8) * 0.66f;
    struct Case {
        int sum, total;
        const char* step;
        float fill;
        const char* text;
        bool hidden;
    };
    const Case cases[] = {
        {0, k8, "nivel_1", 0, "0/7920", true},
        {1, k8, "nivel_1", 1 / t1, "1/7920", false},
        // Both edges lie a little above 7920 and 15840 in single precision, so reaching the round
        // number is not yet the next step.
        {7920, k8, "nivel_1", 7920 / t1, "7920/7920", false},
        {7921, k8, "nivel_2", (7921 - t1) / (t2 - t1), "7921/15840", false},
        {15840, k8, "nivel_2", (15840 - t1) / (t2 - t1), "15840/15840", false},
        {15841, k8, "nivel_3", (15841 - t2) / (23999 - t2), "15841/24000", false},
        // The last step starts one point short of everything.
        {23998, k8, "nivel_3", (23998 - t2) / (23999 - t2), "23998/24000", false},
        {23999, k8, "nivel_4", 1, "23999/24000", false},
        {24000, k8, "nivel_4", 1, "24000/24000", false},
        // On a card of six games the edges are whole numbers: 5940 already is the second step.
        {5939, k6, "nivel_1", 5939.f / 5940.f, "5939/5940", false},
        {5940, k6, "nivel_2", 0, "5940/11880", false},
        {11880, k6, "nivel_3", 0, "11880/18000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << " of " << c.total);
        const CardProgress p = ComputeCardProgress(c.sum, c.total);
        EXPECT_EQ(p.stepCode, c.step);
        EXPECT_FLOAT_EQ(p.fill, c.fill);
        EXPECT_GE(p.fill, 0.f);
        EXPECT_LE(p.fill, 1.f);
        EXPECT_EQ(p.scoreText, c.text);
        EXPECT_EQ(p.hideBar, c.hidden);
    }
    EXPECT_GT(t1, 7920.f);
    EXPECT_GT(t2, 15840.f);
    EXPECT_LT(ComputeCardProgress(7920, k8).fill, 1.f);
    EXPECT_LT(ComputeCardProgress(15840, k8).fill, 1.f);
}

TEST(CardProgress, TargetsRoundHalvesToEven) {
    struct Case {
        float value;
        long long rounded;
    };
    const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {2.4999f, 2}, {2.5001f, 3}, {7920.0005f, 7920}, {-0.5f, 0}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
    // A card whose step edge falls on a half: 50 x 0.33 = 16.5 -> 16.
    EXPECT_EQ(ComputeCardProgress(0, 50).scoreText, "0/16");
}

}  // namespace
}  // namespace mentis::menu
