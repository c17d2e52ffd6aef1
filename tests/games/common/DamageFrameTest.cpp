/*
 * Checks the fade first as plain arithmetic, then on a live frame inside an engine without
 * drawing. The second test follows one hit: full red, fading, held by a stopped clock, held by the
 * game's own condition, and gone. Its steps build on each other, since each starts from the alpha
 * the previous one left.
 */
#include "games/common/DamageFrame.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"

namespace mentis::games {
namespace {

TEST(DamageFrame, AlphaFallsByTheSpeedTimesTheFrameTimeAndStopsAtZero) {
    struct Case {
        float alpha, velocity, seconds, expected;
    };
    // For example 1 - 2 * 0.25 = 0.5, while 0.1 - 0.5 would fall below zero and stops there.
    for (const Case& c : {Case{1, 2, 0.25f, 0.5f}, Case{1, 6, 1.f / 12, 0.5f}, Case{0.1f, 2, 0.25f, 0},
                          Case{0.5f, 2, 0, 0.5f}, Case{0, 2, 1, 0}})
        EXPECT_FLOAT_EQ(FadedAlpha(c.alpha, c.velocity, c.seconds), c.expected)
            << c.alpha << " at " << c.velocity << "/s for " << c.seconds << " s";
}

TEST(DamageFrame, AHitShowsRedAndFadesOnlyWhileTimeRunsAndTheGameLetsIt) {
    engine::testing::Harness harness(engine::testing::HarnessOptions::Logic());
    engine::GameObject* o = engine::GameObject::Create("FrameRojo");
    auto* image = o->AddComponent<engine::Image>();
    auto* frame = o->AddComponent<DamageFrame>();
    bool playing = true;
    // Captures by reference, so changing playing later takes effect without setting the callback
    // again.
    frame->fadesWhile = [&playing] { return playing; };
    frame->Clear();
    harness.Frame();
    EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 0));

    frame->Flash();
    EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 1));
    harness.Seconds(0.25f);
    EXPECT_NEAR(frame->alpha(), 0.5f, 0.05f);
    EXPECT_EQ(image->color().r, 1);

    engine::Time::setTimeScale(0);  // the tutorial over a coordination game
    harness.Seconds(0.5f);
    EXPECT_NEAR(frame->alpha(), 0.5f, 0.05f);
    engine::Time::setTimeScale(1);
    playing = false;
    harness.Seconds(0.5f);
    EXPECT_NEAR(frame->alpha(), 0.5f, 0.05f) << "held while the game does not play";

    playing = true;
    // At 2 per second, 0.4 s takes off 0.8, more than the 0.5 left, so the comparison with zero
    // can be exact.
    harness.Seconds(0.4f);
    EXPECT_EQ(frame->alpha(), 0) << "gone in half a second at the default speed";
    engine::Time::reset();
}

}  // namespace
}  // namespace mentis::games
