// Tweens: delay, ease and values at sample times, completion, kill, lost targets, clocks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Tween.h"
#include "tests/engine/anim/AnimTestUtil.h"

using namespace engine;
using engine::test::AnimFixture;

namespace {

// Checks the ease functions by themselves, then tweens run by the engine. A tween takes a target,
// an end value and a duration, and chained calls set its delay, ease, clock and callback before
// the next tick. Unlike a clip, a tween made between ticks already advances in the first frame, so
// one tick of 0.25 s on a 1 s move covers a quarter. Tests read the object back, or ask the tween
// handle and the global running count.
TEST(Ease, StartsAtZeroEndsAtOneAndShapesTheMiddle) {
    // Goes through the enum by number, so an ease added after OutBounce would not be covered until
    // this bound is changed.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
    }
    const float pi = 3.14159265f;
    // Worked at the midpoint: InCubic is 0.5³ = 0.125, OutCubic its mirror 1 - 0.125 = 0.875, and
    // OutQuad 1 - 0.5² = 0.75.
    struct Case { Ease e; float t, v; } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
        {Ease::OutQuad, 0.5f, 0.75f},
    };
    for (auto& c : cases) EXPECT_NEAR(EaseValue(c.e, c.t), c.v, 1e-5f) << static_cast<int>(c.e);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);  // overshoots before settling
}

struct TweenTest : AnimFixture {
    GameObject* go = GameObject::Create("Card");
    float x() const { return go->transform().localPosition().x; }
};

TEST_F(TweenTest, StartsAfterItsDelayFromWhereTheValueIsThenAndFollowsItsEase) {
    Tween::MoveLocal(go, {100, 0, 0}, 1).delay(0.5f);
    tick(0.25f);
    go->transform().setLocalPosition({20, 0, 0});  // moved by code during the delay
    tick(0.25f);
    // The delay ends in this frame, and the start value is read now, not when the tween was made.
    // Half the duration later x is 20 + 0.5 * 80 = 60.
    EXPECT_FLOAT_EQ(x(), 20);
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(x(), 60);

    auto* other = GameObject::Create("Other");
    Tween::MoveAnchored(other, {0, 80}, 1).ease(Ease::OutCubic);
    tick(0.5f);
    EXPECT_FLOAT_EQ(other->transform().anchoredPosition().y, 80 * 0.875f);
}

TEST_F(TweenTest, CompletionLandsExactlyOnTheTargetAndCallsBackOnce) {
    int completed = 0;
    auto h = Tween::Scale(go, {0.3f, 0.7f, 1}, 0.3f).ease(Ease::OutBack).onComplete([&] { ++completed; });
    // Five frames overrun the 0.3 s duration, so a second callback would be counted. The exact
    // comparison below also rules out any leftover from OutBack's overshoot.
    tick(0.1f, 5);
    EXPECT_EQ(go->transform().localScale(), Vec3(0.3f, 0.7f, 1));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.active());
    EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndOnlyTouchesThatTarget) {
    auto* other = GameObject::Create("Other");
    int completed = 0;
    Tween::MoveLocal(go, {100, 0, 0}, 1).onComplete([&] { ++completed; });
    Tween::RotateZ(go, 90, 1).onComplete([&] { ++completed; });
    Tween::MoveLocal(other, {100, 0, 0}, 1).onComplete([&] { ++completed; });
    tick(0.25f);
    // Returns how many tweens were stopped: the move and the rotation of this object. Both keep
    // the values of the last frame, a quarter of the way.
    EXPECT_EQ(Tween::Kill(go), 2);
    EXPECT_FALSE(Tween::IsTweening(go));
    tick(0.25f, 8);
    EXPECT_FLOAT_EQ(x(), 25);
    EXPECT_FLOAT_EQ(go->transform().localRotationZ(), 22.5f);
    EXPECT_EQ(completed, 1);  // only the other object's tween finished
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 100);
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsDroppedQuietly) {
    int completed = 0;
    Tween::MoveLocal(go, {100, 0, 0}, 0.5f).onComplete([&] { ++completed; });
    tick(0.25f);
    GameObject::Destroy(go);
    // Runs well past the 0.5 s the tween would have needed, so a late callback would show.
    tick(0.25f, 4);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tween::runningCount(), 0);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsStopped) {
    auto* other = GameObject::Create("Other");
    Tween::MoveLocal(go, {100, 0, 0}, 1).unscaled();
    Tween::MoveLocal(other, {100, 0, 0}, 1);
    Time::setTimeScale(0);
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(x(), 50);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 0);
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromTheNextOne) {
    struct Starter : Behaviour<Starter> {
        // Start runs inside the first tick, so the tween is made while that frame is under way and
        // must not receive its 0.25 s.
        void Start() override { Tween::MoveLocal(gameObject(), {100, 0, 0}, 1); }
    };
    go->AddComponent<Starter>();
    tick(0.25f);
    EXPECT_FLOAT_EQ(x(), 0);
    tick(0.25f);
    EXPECT_FLOAT_EQ(x(), 25);
}

TEST_F(TweenTest, InstallingAgainStillStepsOncePerFrame) {
    AnimSystem::Install(engine);
    AnimSystem::Install(engine);
    Tween::MoveLocal(go, {100, 0, 0}, 1);
    tick(0.25f);
    // If each installation added its own step, this one frame would move the object further than
    // 25.
    EXPECT_FLOAT_EQ(x(), 25);
}

TEST_F(TweenTest, ClipWinsOverATweenOnTheSameProperty) {
    auto* anim = go->AddComponent<Animation>();
    anim->setClip(ClipBuilder("Hold", 1, WrapMode::ClampForever).keys("", Property::LocalPositionX, {{0, 5}}).build());
    Tween::MoveLocal(go, {100, 0, 0}, 1);
    // By now the tween alone would have brought x to 75. Reading 5 shows that the clip's value is
    // the one left at the end of the frame.
    tick(0.25f, 3);
    EXPECT_FLOAT_EQ(x(), 5);
}

}  // namespace
