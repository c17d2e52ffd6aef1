// A window drawn in software draws into its own surface and pushes to the screen only what a
// frame redrew; a resize gives it a new surface, on which the pictures are uploaded again.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

using namespace engine;
using engine::test::near;
using engine::test::Pixel;

namespace {

class WindowSurface : public ::testing::Test {
protected:
    void SetUp() override {
        // Asked for by name, so the window draws in its surface whatever display runs the test.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        ASSERT_TRUE(Renderer::InitWindow("window surface", 400, 300, true));
        ASSERT_TRUE(r().onWindowSurface());
    }
    void TearDown() override {
        Renderer::Shutdown();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    Renderer& r() { return *Renderer::Get(); }
    // A rectangle in output pixels, as the renderer's logical units.
    Rect pixels(float x, float y, float w, float h) {
        const float k = r().scaleFactor();
        return {x / k, y / k, w / k, h / k};
    }
    Pixel at(int x, int y) {
        int w = 0, h = 0;
        const std::vector<uint8_t> px = r().readPixels(w, h);
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(WindowSurface, OnlyTheRectanglesAFrameRedrewArePushed) {
    EXPECT_TRUE(r().software());
    EXPECT_FALSE(r().vsync());  // the frame loop paces itself
    auto frame = [&](float x) {
        r().beginFrame(Color::black());
        r().drawRect(nullptr, pixels(x, 40, 30, 30), {1, 0, 0, 1});
        r().drawRect(nullptr, pixels(300, 200, 20, 20), {0, 0, 1, 1});
        return r().endFrame();
    };
    ASSERT_TRUE(frame(20));
    EXPECT_TRUE(r().frameStats().presented.empty()) << "the first frame pushes the whole window";
    EXPECT_FALSE(frame(20)) << "nothing changed";

    ASSERT_TRUE(frame(60));
    const std::vector<PixelRect> pushed = r().frameStats().presented;
    ASSERT_FALSE(pushed.empty());
    PixelRect all = pushed.front();
    long area = 0;
    for (const PixelRect& p : pushed) {
        EXPECT_TRUE((PixelRect{0, 0, 400, 300}.contains(p)));
        all = all.united(p);
        area += long(p.x1 - p.x0) * (p.y1 - p.y0);
    }
    EXPECT_TRUE(all.contains({20, 40, 50, 70})) << "where the square was";
    EXPECT_TRUE(all.contains({60, 40, 90, 70})) << "where it is";
    EXPECT_FALSE(all.intersects({300, 200, 320, 220})) << "the still square is not pushed";
    EXPECT_LT(area, 400 * 300 / 10);
    EXPECT_TRUE(near(at(75, 55), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(25, 55), {0, 0, 0, 255}));

    r().invalidate();  // exposed
    ASSERT_TRUE(frame(60));
    EXPECT_TRUE(r().frameStats().presented.empty());
}

TEST_F(WindowSurface, AResizeDrawsOnTheNewSurfaceWithPicturesUploadedAgain) {
    auto green = SpriteCache::Solid("window-surface-green", 2, 2, {0, 1, 0, 1});
    r().beginFrame(Color::black());
    r().drawRect(green.get(), pixels(10, 10, 40, 40), Color::white());
    ASSERT_TRUE(r().endFrame());

    SDL_SetWindowSize(r().window(), 500, 250);
    r().onResize(500, 250);  // as the event pump does on the size change
    ASSERT_TRUE(r().onWindowSurface());
    EXPECT_EQ(r().outputSize(), Vec2(500, 250));
    r().beginFrame(Color::black());
    r().drawRect(green.get(), pixels(450, 200, 40, 40), Color::white());
    ASSERT_TRUE(r().endFrame());
    EXPECT_TRUE(r().frameStats().presented.empty()) << "a resized window is pushed whole";
    EXPECT_TRUE(near(at(470, 220), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(30, 30), {0, 0, 0, 255}));
    // Pointer positions follow the new size.
    const Vec2 corner = r().windowToLogical({500, 250});
    EXPECT_NEAR(corner.x, r().logicalSize().x, 0.01f);
    EXPECT_NEAR(corner.y, r().logicalSize().y, 0.01f);
}

}  // namespace
