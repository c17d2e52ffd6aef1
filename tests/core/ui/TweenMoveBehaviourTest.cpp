// The slide-in: from its resting place plus the offset back to it, after the delay, eased, on
// the harness clock; stopped, restarted mid-way and off at start.
#include <gtest/gtest.h>

#include "core/ui/TweenMoveAnimation.h"
#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using engine::Vec3;

constexpr Vec3 kRest{100, 200, 0};
constexpr Vec3 kOffset{0, -300, 5};

class TweenMoveBehaviour : public ::testing::Test {
protected:
    // An element resting at kRest (a rect in a canvas, or a plain object) that slides in over
    // 0.6 s after 0.3 s.
    TweenMoveAnimation* Element(bool rect, bool onStart = true) {
        h.engine().BeginConstruction();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        element = GameObject::Create("Element", rect ? canvas : nullptr);
        if (rect) element->transform().place({0.5f, 0.5f}, kRest.xy(), {50, 50});
        else element->transform().setLocalPosition(kRest);
        auto* slide = element->AddComponent<TweenMoveAnimation>();
        slide->_animateOnStart = onStart;
        slide->_startOffset = kOffset;
        slide->_duration = 0.6f;
        slide->_delay = 0.3f;
        h.engine().EndConstruction();
        return slide;
    }
    Vec3 At() const {
        const engine::Transform& t = element->transform();
        return t.isRect() ? Vec3(t.anchoredPosition(), t.localPosition().z) : t.localPosition();
    }
    // How far along the slide is, 0 at the offset place, 1 at rest.
    float Progress() const { return (At().y - (kRest.y + kOffset.y)) / -kOffset.y; }

    engine::testing::Harness h{engine::testing::HarnessOptions::Logic()};
    GameObject* element = nullptr;
};

TEST_F(TweenMoveBehaviour, SlidesBackToItsRestingPlaceAfterTheDelayWithTheEase) {
    for (bool rect : {true, false}) {
        SCOPED_TRACE(rect ? "rect element" : "plain object");
        auto* slide = Element(rect);
        EXPECT_EQ(slide->_ease, engine::Ease::InOutSine);
        h.Frame();
        EXPECT_EQ(At(), kRest + kOffset);
        h.Seconds(0.25f);  // still in the delay
        EXPECT_EQ(At(), kRest + kOffset);
        h.Seconds(0.2f);  // a quarter of the way in time; in-out sine is slow at first
        EXPECT_GT(Progress(), 0.05f);
        EXPECT_LT(Progress(), 0.22f);
        h.Seconds(0.3f);
        EXPECT_GT(Progress(), 0.6f);
        EXPECT_LT(Progress(), 1);
        h.Seconds(0.3f);
        EXPECT_EQ(At(), kRest);
        GameObject::Destroy(element->parent() ? element->parent() : element);
        GameObject::Destroy(h.Find("Canvas"));
        h.Frame();
    }
}

TEST_F(TweenMoveBehaviour, OffAtStartItWaitsForACall) {
    auto* slide = Element(true, false);
    h.Seconds(1);
    EXPECT_EQ(At(), kRest);
    slide->StartAnimation();
    EXPECT_EQ(At(), kRest + kOffset);
    h.Seconds(1);
    EXPECT_EQ(At(), kRest);
}

TEST_F(TweenMoveBehaviour, StopLeavesItWhereItIs) {
    auto* slide = Element(true);
    h.Seconds(0.6f);
    slide->StopAnimation();
    const Vec3 stopped = At();
    EXPECT_GT(Progress(), 0);
    EXPECT_LT(Progress(), 1);
    h.Seconds(1);
    EXPECT_EQ(At(), stopped);
}

TEST_F(TweenMoveBehaviour, StartedAgainMidWayItStillEndsAtItsRestingPlace) {
    auto* slide = Element(true);
    for (float after : {0.1f, 0.6f}) {  // in the delay, then mid-slide
        h.Seconds(after);
        slide->StartAnimation();
        EXPECT_EQ(At(), kRest + kOffset);
    }
    h.Seconds(1);
    EXPECT_EQ(At(), kRest);
}

}  // namespace
}  // namespace mentis::test
