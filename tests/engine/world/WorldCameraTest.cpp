// Camera: UI-space pointer positions to world and back, the main camera choice, and drawing
// without a camera or a renderer.
#include "WorldTestUtil.h"

using namespace engine;
using engine::test::kBlackPx;
using engine::test::kRedPx;
using engine::test::WorldFixture;

namespace {
void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
}  // namespace

TEST(WorldCamera, ScreenWorldRoundTripAtSeveralAspects) {
    struct Case {
        int w, h;  // 0: no renderer
    };
    // The {0, 0} case skips InitHeadless, so Renderer::Get() is null there and the expectations
    // use a 1080x1920 screen instead.
    for (Case c : {Case{0, 0}, Case{1080, 1920}, Case{1920, 1080}, Case{600, 600}, Case{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        if (c.w) {
            ASSERT_TRUE(Renderer::InitHeadless(c.w, c.h));
        }
        {
            // The inner block destroys the engine and its camera before Renderer::Shutdown()
            // below, and each case starts with a fresh scene.
            Engine engine;
            GameObject* o = GameObject::Create("Camera");
            o->transform().setPosition({3, -2, -10});
            Camera* cam = o->AddComponent<Camera>();
            cam->orthographicSize = 4;
            const Vec2 ui = Renderer::Get() ? Renderer::Get()->logicalSize() : Vec2{1080, 1920};
            const float aspect = c.w ? float(c.w) / c.h : 1080.f / 1920.f;
            EXPECT_NEAR(cam->aspect(), aspect, 1e-4f);

            // Centre, top edge and left edge of the screen in UI space (y up).
            expectNear(cam->ScreenToWorldPoint(ui / 2).xy(), {3, -2});
            // orthographicSize is half the visible height: with the camera at y = -2 and size 4,
            // the top edge is at 2 and the bottom at -6.
            expectNear(cam->ScreenToWorldPoint({ui.x / 2, ui.y}).xy(), {3, 2});
            // Half the visible width is 4 * aspect. At 1080x1920 that is 4 * 0.5625 = 2.25, so the
            // left edge is at x = 0.75.
            expectNear(cam->ScreenToWorldPoint({0, ui.y / 2}).xy(), {3 - 4 * aspect, -2});
            expectNear(cam->ScreenToWorldPoint({0, 0}).xy(), {3 - 4 * aspect, -6});
            for (Vec2 p : {Vec2{0, 0}, Vec2{17, 900}, ui, Vec2{ui.x * 0.8f, ui.y * 0.1f}})
                expectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p, 1e-2f);
        }
        if (c.w) Renderer::Shutdown();
    }
}

TEST(WorldCamera, MainPrefersTheTaggedCameraThenTheFirstActiveOne) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    // Creation order matters here: with the tagged camera inactive, the earliest one still active
    // and enabled is expected, so "A" comes before "C".
    Camera* plain = GameObject::Create("A")->AddComponent<Camera>();
    GameObject* taggedObj = GameObject::Create("B");
    taggedObj->tag = Camera::kMainTag;
    Camera* tagged = taggedObj->AddComponent<Camera>();
    Camera* other = GameObject::Create("C")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tagged);
    taggedObj->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    plain->setEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    GameObject::Destroy(other->gameObject());
    // Checked without a tick after Destroy, so a destroyed camera has to drop out at once. The
    // other two are still present but disabled or inactive.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(WorldFixture, WithoutACameraOrARendererNothingIsDrawn) {
    square("Red", Color(1, 0, 0), {0, 0}, {4, 4});
    frame();
    EXPECT_EQ(at({0, 0}), kRedPx);

    // Held by value, so it stays usable after the camera is destroyed.
    const Camera2D view = camera->view();  // probes keep using the old projection
    GameObject::Destroy(camera->gameObject());
    camera = nullptr;
    engine.Tick(1.f / 60.f);
    pixels_ = Renderer::Get()->readPixels(w_, h_);
    Vec2 l = view.worldToLogical({0, 0});
    // Four bytes per pixel, rows of w_ pixels. The logical point serves directly as column and
    // row, which needs logical and pixel sizes to match.
    const uint8_t* p = &pixels_[(size_t(l.y) * w_ + size_t(l.x)) * 4];
    EXPECT_EQ((test::WorldPixel{p[0], p[1], p[2]}), kBlackPx);

    Renderer::Shutdown();
    // With a camera present again, the absent renderer is the only thing left to prevent drawing.
    GameObject::Create("Camera")->AddComponent<Camera>();
    engine.Tick(1.f / 60.f);  // no renderer: must simply do nothing
    ASSERT_TRUE(Renderer::InitHeadless(1080, 1920));  // for TearDown
}

TEST_F(WorldFixture, BackgroundClearAndInstallingTwiceDrawsOnce) {
    WorldRenderer::Install(engine);
    camera->clearBackground = true;
    camera->backgroundColor = Color(0, 0, 1);
    square("Half", Color(1, 1, 1, 0.5f), {0, 0}, {2, 2});
    frame();
    // The square spans -1 to 1 on both axes, so this point shows only the cleared background.
    EXPECT_EQ(at({2, 3}), test::kBluePx);
    // Once over blue: (128,128,255); a second pass would give (191,191,255).
    EXPECT_EQ(at({0, 0}), (test::WorldPixel{128, 128, 255}));
}
