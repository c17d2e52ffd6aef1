// Trails: points laid behind a moving object, aged out, frozen at time scale 0, cleared for a
// jump, and drawn tapering and fading.
#include "WorldTestUtil.h"
#include "engine/core/Time.h"
#include "engine/world/TrailRenderer.h"

using namespace engine;
using engine::test::kBlackPx;

namespace {
class Trail : public engine::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        mover = GameObject::Create("Mover");
        trail = mover->AddComponent<TrailRenderer>();
        trail->time = 0.25f;
        trail->minVertexDistance = 0.05f;
        trail->startWidth = 0.4f;
        trail->endWidth = 0;
        trail->startColor = Color(0, 1, 0, 1);
        trail->endColor = Color(0, 1, 0, 0);
    }
    void TearDown() override {
        Time::setTimeScale(1);
        WorldFixture::TearDown();
    }
    // Moves the object by `step` world units along x each frame.
    void run(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            Vec3 p = mover->transform().position();
            mover->transform().setPosition({p.x + step, p.y, 0});
            frame();
        }
    }
    GameObject* mover = nullptr;
    TrailRenderer* trail = nullptr;
};
}  // namespace

TEST_F(Trail, FollowsTheObjectAndDropsOldPoints) {
    mover->transform().setPosition({-3, 0, 0});
    run(30, 0.1f);  // 6 units per second for half a second
    const auto pos = trail->Positions();
    ASSERT_GE(pos.size(), 3u);
    EXPECT_NEAR(pos.back().x, 0, 1e-4f);
    // Nothing older than 0.25 s: at 6 units per second the tail is at most 1.5 behind (one
    // frame's step of slack for the frame the point was laid in).
    EXPECT_GE(pos.front().x, -1.5f - 0.1f - 1e-4f);
    EXPECT_TRUE(trail->ChangedThisFrame());
    EXPECT_EQ(engine.SecondsUntilDue(), 0);  // it fades on: the next frame is wanted now
    // Drawn wide and bright at the object, narrowing and fading behind it.
    const auto near = at({-0.05f, 0.15f}), far = at({-1.2f, 0});
    EXPECT_GT(near.g, 200);
    EXPECT_LT(far.g, near.g);
    EXPECT_EQ(at({-1.2f, 0.15f}), kBlackPx);
    EXPECT_EQ(at({0.3f, 0}), kBlackPx);  // nothing ahead of it
}

TEST_F(Trail, StillObjectFadesOutThenStopsChanging) {
    run(10, 0.1f);
    run(20, 0);  // 1/3 s still: every point has aged out
    EXPECT_LE(trail->positionCount(), 1);
    frame();
    EXPECT_FALSE(trail->ChangedThisFrame());
    EXPECT_GT(engine.SecondsUntilDue(), 0);  // gone: no reason to draw again
    EXPECT_EQ(at({-0.2f, 0}), kBlackPx);
}

TEST_F(Trail, TimeScaleZeroFreezesIt) {
    run(10, 0.1f);
    const auto before = trail->Positions();
    Time::setTimeScale(0);
    run(5, 0);
    EXPECT_EQ(trail->Positions(), before);
    EXPECT_FALSE(trail->ChangedThisFrame());
}

TEST_F(Trail, JumpWithEmittingOffAndClearLeavesNoStreak) {
    run(10, 0.1f);
    trail->emitting = false;
    mover->transform().setPosition({-4, 3, 0});
    trail->Clear();
    EXPECT_TRUE(trail->ChangedThisFrame());
    trail->emitting = true;
    run(3, 0.1f);
    for (Vec2 p : trail->Positions()) EXPECT_NEAR(p.y, 3, 1e-4f);
    EXPECT_EQ(at({-2, 1.5f}), kBlackPx);
}
