// The engine test scene's world strip through the harness: a piece dragged as a copy lands
// where it is dropped, a tap turns it, and the wheel over the picture zooms it.
#include <gtest/gtest.h>

#include "app/SceneRegistry.h"
#include "engine/testing/Harness.h"
#include "engine/world/Camera.h"

using engine::testing::Harness;
using namespace engine;

TEST(EngineTestWorldInput, PiecesDragAndTurnAndThePictureZooms) {
    Harness h;
    mentis::RegisterScenes(h.engine());
    ASSERT_TRUE(h.engine().LoadSceneNow("EngineTest"));
    h.Frames(2);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    GameObject* circle = h.Find("WorldCircle");
    ASSERT_NE(circle, nullptr);
    const Vec2 from = cam->WorldToScreenPoint(circle->transform().position());
    const Vec2 to = from + Vec2{-60, 40};
    h.Drag(from, to);
    EXPECT_NEAR(circle->transform().position().x, cam->ScreenToWorldPoint(to).x, 1e-3f);
    EXPECT_NEAR(circle->transform().position().y, cam->ScreenToWorldPoint(to).y, 1e-3f);
    h.Frame();
    EXPECT_EQ(h.Find("WorldCircleCopy"), nullptr);

    GameObject* star = h.Find("WorldStar");
    ASSERT_NE(star, nullptr);
    h.Tap(cam->WorldToScreenPoint(star->transform().position()));
    EXPECT_FLOAT_EQ(star->transform().localRotationZ(), 30);

    Vec2 view;
    ASSERT_TRUE(h.CenterOf("Canvas/ZoomView", view));
    h.Wheel(view, 3);
    h.Seconds(1);
    EXPECT_GT(h.Find("Canvas/ZoomView/Picture")->transform().localScale().x, 1.2f);
}
