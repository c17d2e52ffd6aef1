// Scroll views: limits by movement type, inertia, normalized position, wheel, nested hand-off.
#include <gtest/gtest.h>

#include "UITestUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

struct ScrollRectTest : test::UIFixture {
    // A view of `viewSize` centred at `center` whose content (pivot and anchors at the top-left)
    // is `contentSize`, starting with its top-left in the view's top-left.
    ScrollRect* makeView(GameObject* parent, Vec2 center, Vec2 viewSize, Vec2 contentSize, bool horizontal,
                         bool vertical) {
        GameObject* view = rectAt(parent, "view", center, viewSize);
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        auto* s = view->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("content", view);
        content->transform().place({0, 1}, {0, 0}, contentSize, {0, 1});
        s->setContent(content);
        s->setHorizontal(horizontal);
        s->setVertical(vertical);
        return s;
    }
    static Vec2 offsetOf(ScrollRect* s) { return s->content()->transform().anchoredPosition(); }
    // Press, pass the drag threshold at `begin`, move on to `to` and let go.
    void flick(Vec2 from, Vec2 begin, Vec2 to) {
        press(from);
        move(begin);
        move(to);
        release(to);
    }
    void settle(float seconds = 2) {
        for (int i = 0; i < int(seconds * 60); ++i) frame();
    }
};

TEST_F(ScrollRectTest, ClampedStopsAtEitherEnd) {
    auto* s = makeView(root(), {500, 500}, {400, 400}, {400, 1000}, false, true);
    s->setMovementType(MovementType::Clamped);
    frame();
    EXPECT_EQ(s->normalizedPosition().y, 1);
    drag({500, 400}, {500, 1400});  // far past the bottom end
    EXPECT_EQ(offsetOf(s), Vec2(0, 600));
    EXPECT_EQ(s->normalizedPosition().y, 0);
    settle();
    EXPECT_EQ(offsetOf(s), Vec2(0, 600));
    drag({500, 600}, {500, -900});  // back past the top
    settle();
    EXPECT_EQ(offsetOf(s), Vec2(0, 0));
    EXPECT_EQ(s->normalizedPosition().y, 1);
}

TEST_F(ScrollRectTest, ElasticStretchesWhileHeldAndSpringsBackAfter) {
    auto* s = makeView(root(), {500, 500}, {400, 400}, {400, 1000}, false, true);
    press({500, 400});
    for (int i = 1; i <= 10; ++i) move({500, 400 + 100.f * i});
    // Pulled 1000 px: 600 of travel, the rest rubber-banded to less than the view height.
    const float held = offsetOf(s).y;
    EXPECT_GT(held, 600);
    EXPECT_LT(held, 1000);
    EXPECT_LT(s->normalizedPosition().y, 0);
    release({500, 1400});
    settle();
    EXPECT_NEAR(offsetOf(s).y, 600, 0.5f);
    EXPECT_EQ(s->velocity(), Vec2(0, 0));
}

TEST_F(ScrollRectTest, InertiaCoastsAfterAFlickAndStopsWhenOff) {
    auto* s = makeView(root(), {500, 500}, {400, 400}, {400, 5000}, false, true);
    s->setInertia(false);
    // The drag starts where it passes the threshold (340), so the content follows from there.
    flick({500, 300}, {500, 340}, {500, 540});
    settle();
    EXPECT_FLOAT_EQ(offsetOf(s).y, 200);
    EXPECT_EQ(s->velocity(), Vec2(0, 0));

    s->setInertia(true);
    flick({500, 300}, {500, 340}, {500, 540});
    EXPECT_GT(s->velocity().y, 1000);
    settle(5);
    EXPECT_GT(offsetOf(s).y, 400 + 100);
    EXPECT_EQ(s->velocity(), Vec2(0, 0));

    // A touch on a coasting list stops it.
    flick({500, 300}, {500, 340}, {500, 540});
    press({500, 500});
    const float held = offsetOf(s).y;
    frame();
    EXPECT_EQ(offsetOf(s).y, held);
    release({500, 500});
}

TEST_F(ScrollRectTest, NormalizedPositionRoundTripsAndSizesFreshContentFirst) {
    auto* s = makeView(root(), {500, 500}, {400, 400}, {1000, 1000}, true, true);
    s->setNormalizedPosition({0.5f, 0.25f});
    // 600 hidden per axis: x 0.5 puts 300 off the left; y 0.25 shows the lower quarter point.
    EXPECT_NEAR(offsetOf(s).x, -300, 1e-3);
    EXPECT_NEAR(offsetOf(s).y, 450, 1e-3);
    Vec2 n = s->normalizedPosition();
    EXPECT_NEAR(n.x, 0.5f, 1e-5);
    EXPECT_NEAR(n.y, 0.25f, 1e-5);

    // Rows added this frame: the content is sized before the position is applied.
    auto* col = makeView(root(), {500, 1400}, {400, 400}, {400, 0}, false, true);
    auto* v = col->content()->AddComponent<VerticalLayoutGroup>();
    v->setFit(FitMode::Unconstrained, FitMode::PreferredSize);
    for (int i = 0; i < 10; ++i) rectAt(col->content(), "row", {0, 0}, {400, 100});
    col->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(col->content()->transform().size().y, 1000);
    EXPECT_NEAR(offsetOf(col).y, 600, 1e-3);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysAtItsPivotSide) {
    auto* s = makeView(root(), {500, 500}, {400, 400}, {400, 100}, false, true);
    drag({500, 500}, {500, 800});
    settle();
    EXPECT_NEAR(offsetOf(s).y, 0, 0.5f);
}

TEST_F(ScrollRectTest, WheelScrollsAndValueChangedReports) {
    auto* s = makeView(root(), {500, 500}, {400, 400}, {400, 1000}, false, true);
    s->setMovementType(MovementType::Clamped);
    s->setScrollSensitivity(50);
    int changes = 0;
    float last = -1;
    s->onValueChanged.Subscribe([&](Vec2 p) {
        ++changes;
        last = p.y;
    });
    frame();
    Input::PointerMove({500, 500});
    Input::Wheel(-2);  // towards the user: further down the list
    frame();
    EXPECT_EQ(offsetOf(s).y, 100);
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(last, 1 - 100.f / 600, 1e-5);
    Input::Wheel(5);  // back up, stopped at the top
    frame();
    EXPECT_EQ(offsetOf(s).y, 0);
    EXPECT_EQ(changes, 2);
}

// Without a set sensitivity a notch moves a fixed share of the view, as on a desktop: a long list
// takes tens of notches, not hundreds.
TEST_F(ScrollRectTest, WheelNotchMovesAShareOfTheView) {
    auto* s = makeView(root(), {540, 960}, {1000, 1800}, {1000, 6000}, false, true);
    s->setMovementType(MovementType::Clamped);
    frame();
    Input::PointerMove({540, 960});
    Input::Wheel(-1);
    frame();
    EXPECT_NEAR(offsetOf(s).y, ScrollRect::kWheelViewportShare * 1800, 0.5f);
    int notches = 1;
    while (offsetOf(s).y < 4200 - 0.5f && notches < 100) {
        Input::Wheel(-1);
        frame();
        ++notches;
    }
    EXPECT_LT(notches, 25);
}

TEST_F(ScrollRectTest, DragAcrossAnInnerListGoesToTheOuterOne) {
    auto* outer = makeView(root(), {540, 960}, {600, 1200}, {600, 3000}, false, true);
    outer->setInertia(false);
    auto* inner = makeView(outer->content(), {540, 1400}, {600, 200}, {2000, 200}, true, false);
    inner->setInertia(false);
    frame();
    const Vec2 outerStart = offsetOf(outer);

    // Begun on the inner list, mostly vertical: the outer one scrolls, 100 px from the begin.
    flick({540, 1400}, {542, 1420}, {560, 1520});
    EXPECT_EQ(offsetOf(inner), Vec2(0, 0));
    EXPECT_FLOAT_EQ(offsetOf(outer).y - outerStart.y, 100);

    // The row moved up with the outer content. Mostly horizontal: the inner list's own.
    flick({540, 1500}, {520, 1502}, {240, 1510});
    EXPECT_FLOAT_EQ(offsetOf(inner).x, -280);
    EXPECT_FLOAT_EQ(offsetOf(outer).y - outerStart.y, 100);

    // Disabled, it scrolls no more; the outer list takes the drag and only moves vertically.
    inner->setEnabled(false);
    flick({540, 1500}, {520, 1500}, {240, 1520});
    EXPECT_FLOAT_EQ(offsetOf(inner).x, -280);
    EXPECT_FLOAT_EQ(offsetOf(outer).y - outerStart.y, 120);
}

}  // namespace

namespace {

TEST_F(ScrollRectTest, HandOffSwitchedOffKeepsCrossDragsInTheInnerList) {
    auto* outer = makeView(root(), {540, 960}, {600, 1200}, {600, 3000}, false, true);
    outer->setInertia(false);
    auto* inner = makeView(outer->content(), {540, 1400}, {600, 200}, {2000, 200}, true, false);
    inner->setInertia(false);
    inner->setHandOffDrags(false);
    frame();
    const Vec2 outerStart = offsetOf(outer);
    flick({540, 1400}, {538, 1420}, {520, 1520});
    EXPECT_EQ(offsetOf(outer), outerStart);
    EXPECT_FLOAT_EQ(offsetOf(inner).x, -18);  // its own axis only
}

}  // namespace
