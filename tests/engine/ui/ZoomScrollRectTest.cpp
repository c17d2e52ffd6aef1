// The zoomable scroll view, driven through the harness's scripted fingers and wheel: zoom about
// the pinch or mouse point with that point kept still, limits, fingers on one point, the pan
// lock until every finger is up, no click after a pinch or a pan, and the reset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ZoomScrollRect.h"

using namespace engine;

namespace {
class ClickCount : public Behaviour<ClickCount>, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// A 600x600 view at the screen centre (540, 960) over a content of the same size at rest.
struct ZoomScrollRectTest : ::testing::Test {
    void SetUp() override {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = GameObject::Create("View", canvas);
        view->transform().place({0.5f, 0.5f}, {}, {600, 600});
        view->AddComponent<Image>();
        zoom = view->AddComponent<ZoomScrollRect>();
        content = GameObject::Create("Picture", view);
        content->transform().place({0.5f, 0.5f}, {}, {600, 600});
        content->AddComponent<Image>();
        zoom->setContent(content);
        GameObject* spot = GameObject::Create("Spot", content);
        spot->transform().place({0.5f, 0.5f}, {100, 50}, {80, 80});
        spot->AddComponent<Image>();
        clicks = spot->AddComponent<ClickCount>();
        h.Frame();
    }
    // Where a UI point falls on the picture, 0..1 from its bottom-left (pivot-independent).
    Vec2 uvUnder(Vec2 ui) const {
        const Transform& t = content->transform();
        const Rect r = t.rect();
        const Vec2 l = t.worldToLocalPoint(ui);
        return {(l.x - r.x) / r.w, (l.y - r.y) / r.h};
    }
    Vec2 contentCentre() const {
        Vec2 c[4];
        content->transform().worldCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    void settle() { h.Seconds(2); }

    engine::testing::Harness h{engine::testing::HarnessOptions::Logic()};
    ZoomScrollRect* zoom = nullptr;
    GameObject* content = nullptr;
    ClickCount* clicks = nullptr;
};

void expectNear(Vec2 a, Vec2 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
}  // namespace

TEST_F(ZoomScrollRectTest, APinchZoomsAboutItsMidpointWithinTheLimits) {
    struct Case {
        float from, to, start, expected;
    };
    // Free movement, so that nothing but the zoom moves the picture here.
    zoom->setMovementType(MovementType::Unrestricted);
    for (Case c : {Case{100, 200, 1, 2}, Case{100, 1000, 1, 3}, Case{200, 150, 2, 1.5f}, Case{300, 30, 2, 1},
                   Case{200, 100, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " at zoom " + std::to_string(c.start));
        zoom->ResetZoom();
        if (c.start != 1) {
            zoom->ZoomAbout(c.start, {540, 960});
            settle();
        }
        const Vec2 at{640, 1010};  // off the centre
        const Vec2 uv = uvUnder(at);
        const Vec2 before = contentCentre();
        h.Pinch(at, c.from, c.to);
        EXPECT_NEAR(zoom->targetZoom(), c.expected, 1e-4f);
        settle();
        EXPECT_NEAR(zoom->zoom(), c.expected, 1e-4f);
        EXPECT_NEAR(content->transform().localScale().y, c.expected, 1e-4f);
        expectNear(uvUnder(at), uv, 1e-4f);
        // With nothing to zoom, moving the pivot to the pinch point left the picture in place.
        if (c.expected == c.start) expectNear(contentCentre(), before, 1e-2f);
    }
}

TEST_F(ZoomScrollRectTest, TheZoomApproachesItsTargetGradually) {
    h.Pinch({540, 960}, 100, 200, 1);
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(zoom->zoom());
        h.Frame();
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_LT(seen.back(), 2.f);
}

TEST_F(ZoomScrollRectTest, FingersOnOnePointMeasureFromTheirFirstRealDistance) {
    const Vec2 c{540, 960};
    h.TouchDown(0, c);
    h.TouchDown(1, c);
    h.Frame();
    EXPECT_TRUE(zoom->pinching());
    EXPECT_EQ(zoom->targetZoom(), 1);
    h.TouchMove(1, c + Vec2{100, 0});
    h.Frame();
    EXPECT_EQ(zoom->targetZoom(), 1);
    h.TouchMove(1, c + Vec2{200, 0});
    h.Frame();
    EXPECT_NEAR(zoom->targetZoom(), 2, 1e-4f);
    h.TouchUp(0, c);
    h.TouchUp(1, c + Vec2{200, 0});
    h.Frame();
    settle();
    EXPECT_TRUE(std::isfinite(zoom->zoom()));
    h.Pinch(c, 0, 0, 3);  // never apart at all
    EXPECT_NEAR(zoom->targetZoom(), 2, 1e-4f);
    EXPECT_TRUE(std::isfinite(content->transform().anchoredPosition().x));
}

TEST_F(ZoomScrollRectTest, PanStaysLockedFromAPinchUntilEveryFingerIsUp) {
    zoom->ZoomAbout(2, {540, 960});
    settle();
    const Vec2 a{500, 960}, b{700, 960};
    h.TouchDown(0, a);
    h.Frame();
    h.TouchDown(1, b);
    h.Frame();
    h.TouchMove(1, b + Vec2{60, 0});
    h.Frame();
    h.TouchUp(1, b + Vec2{60, 0});
    h.Frame();
    EXPECT_FALSE(zoom->pinching());
    EXPECT_TRUE(zoom->panLocked());
    settle();
    const Vec2 held = contentCentre();
    for (int i = 1; i <= 6; ++i) {
        h.TouchMove(0, a + Vec2{0, 40.f * i});
        h.Frame();
    }
    expectNear(contentCentre(), held, 1e-3f);
    h.TouchUp(0, a + Vec2{0, 240});
    h.Frame();
    h.Frame();
    EXPECT_FALSE(zoom->panLocked());

    // With every finger up a one-finger drag pans again.
    h.TouchDown(0, a);
    h.Frame();
    for (int i = 1; i <= 6; ++i) {
        h.TouchMove(0, a + Vec2{0, 20.f * i});
        h.Frame();
    }
    h.TouchUp(0, a + Vec2{0, 120});
    h.Frame();
    EXPECT_GT(contentCentre().y, held.y + 50);
}

TEST_F(ZoomScrollRectTest, NoClickAfterASecondFingerOrAPan) {
    const Vec2 spot{640, 1010};
    struct Case {
        const char* what;
        bool secondFinger;
        Vec2 slide;
        int clicks;
    };
    for (Case c : {Case{"a plain tap", false, {}, 1}, Case{"a second finger", true, {}, 0},
                   Case{"a pan", false, {0, 60}, 0}}) {
        SCOPED_TRACE(c.what);
        clicks->clicks = 0;
        h.TouchDown(0, spot);
        h.Frame();
        if (c.secondFinger) {
            h.TouchDown(1, spot + Vec2{150, 0});
            h.Frame();
            h.TouchUp(1, spot + Vec2{150, 0});
            h.Frame();
        }
        for (int i = 1; i <= 3; ++i) {
            h.TouchMove(0, spot + c.slide * (i / 3.f));
            h.Frame();
        }
        h.TouchUp(0, spot + c.slide);
        h.Frame();
        h.Frame();
        EXPECT_EQ(clicks->clicks, c.clicks);
        zoom->ResetZoom();
    }
}

TEST_F(ZoomScrollRectTest, TheWheelZoomsAboutTheMouseAndResetRestores) {
    const Vec2 at{400, 900};
    const Vec2 uv = uvUnder(at);
    h.Wheel(at, 1);
    h.Frame();
    EXPECT_NEAR(zoom->targetZoom(), 1.1f, 1e-5f);
    settle();
    expectNear(uvUnder(at), uv, 1e-4f);
    h.Wheel(at, -1);
    h.Frame();
    EXPECT_EQ(zoom->targetZoom(), 1);  // 1.1 x 0.9 is held at the minimum
    h.Wheel(at, 40);
    h.Frame();
    EXPECT_EQ(zoom->targetZoom(), 3);
    h.Wheel(at, -40);  // a huge step down stays a positive zoom: the minimum
    h.Frame();
    EXPECT_EQ(zoom->targetZoom(), 1);

    h.Wheel(at, 5);
    h.Frame();
    settle();
    zoom->ResetZoom();
    const Transform& t = content->transform();
    EXPECT_EQ(t.localScale().x, 1);
    EXPECT_EQ(t.pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(t.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(zoom->targetZoom(), 1);
    expectNear(contentCentre(), {540, 960}, 1e-3f);
}
