// Pictures drawn from scaled copies show exactly what the renderer's own scaler draws, follow
// edits of their pixels, and hold memory only while they are drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "RenderTestUtil.h"

namespace engine::test {
namespace {

// Alpha from clear through every step to opaque, colours varying per pixel.
std::shared_ptr<Sprite> Ramp(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        px[i * 4 + 0] = uint8_t(i * 37), px[i * 4 + 1] = uint8_t(255 - i * 11), px[i * 4 + 2] = uint8_t(i * 5);
        px[i * 4 + 3] = i % 5 == 0 ? 255 : i % 7 == 0 ? 0 : uint8_t(i * 29);
    }
    return SpriteCache::FromPixels(name, w, h, std::move(px));
}

struct CopyCase {
    const char* name;
    Rect rect;
    Color tint;
    bool clip;
};

class ScaledCopyFrames : public HeadlessRenderer {
protected:
    // Draws the frame three times running with every fast path, then the same frame plainly.
    void drawBothWays(const std::function<void()>& draw, std::vector<uint8_t>& fast, std::vector<uint8_t>& plain) {
        r().setFastPaths(Renderer::kAllFastPaths);
        for (int i = 0; i < 3; ++i) {
            r().invalidate();
            r().beginFrame(Color(0.2f, 0.5f, 0.3f, 1));
            draw();
            r().endFrame();
        }
        fast = r().readPixels(w_, h_);
        r().setFastPaths(0);
        r().redrawShown();
        plain = r().readPixels(w_, h_);
        r().setFastPaths(Renderer::kAllFastPaths);
    }
};

class ScaledCopyPixels : public ScaledCopyFrames, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(ScaledCopyPixels, MatchTheScalersPixels) {
    const CopyCase& c = GetParam();
    auto sprite = Ramp("ramp", 16, 12);
    std::vector<uint8_t> fast, plain;
    drawBothWays(
        [&] {
            if (c.clip) r().pushClipRect({130, 140, 61, 47});
            r().drawRect(sprite.get(), c.rect, c.tint);
            if (c.clip) r().popClipRect();
        },
        fast, plain);
    ASSERT_EQ(fast.size(), plain.size());
    EXPECT_TRUE(fast == plain);
    EXPECT_GT(r().scaledCopyBytes(), 0u) << "the picture was not drawn from a copy";
}

INSTANTIATE_TEST_SUITE_P(
    Draws, ScaledCopyPixels,
    ::testing::Values(CopyCase{"WholePixels", {100, 120, 160, 96}, Color::white(), false},
                      CopyCase{"FractionalEdges", {100.4f, 120.7f, 151.3f, 88.6f}, Color::white(), false},
                      CopyCase{"Shrunk", {100.5f, 120.2f, 11.3f, 7.9f}, Color::white(), false},
                      CopyCase{"Tinted", {100.4f, 120.7f, 151.3f, 88.6f}, Color(0.98f, 0.6f, 0.2f, 1), false},
                      CopyCase{"Translucent", {100.4f, 120.7f, 151.3f, 88.6f}, Color(1, 1, 1, 0.7f), false},
                      CopyCase{"Clipped", {100.4f, 120.7f, 151.3f, 88.6f}, Color(0.5f, 0.9f, 1, 0.8f), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScaledCopyFrames, CopiesMadeOneAfterAnotherShareNothing) {
    // A large copy, a clipped one, then another: each is made on the same scratch target.
    auto sprite = Ramp("shared", 16, 12);
    std::vector<uint8_t> fast, plain;
    drawBothWays(
        [&] {
            r().drawRect(sprite.get(), {50.5f, 60.5f, 400.3f, 300.7f}, Color::white());
            r().pushClipRect({520, 60, 30, 30});
            r().drawRect(sprite.get(), {500.2f, 40.1f, 90.7f, 80.3f}, Color::white());
            r().popClipRect();
            r().drawRect(sprite.get(), {600.6f, 50.2f, 120.9f, 90.1f}, Color::white());
        },
        fast, plain);
    EXPECT_TRUE(fast == plain);
}

TEST_F(ScaledCopyFrames, OneColourPicturesAtEveryAlphaBlendAsTheScalerDoes) {
    // A stretched one-colour picture (a fading veil) over translucent and opaque pixels, in rows
    // of a width that leaves a remainder after groups of four.
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 30, px[i + 1] = 200, px[i + 2] = 120, px[i + 3] = 255;
    auto veil = SpriteCache::FromPixels("veil", 4, 4, std::move(px));
    auto under = Ramp("under", 16, 12);
    for (float alpha : {0.f, 0.003f, 0.25f, 0.5f, 0.996f}) {
        std::vector<uint8_t> fast, plain;
        drawBothWays(
            [&] {
                r().drawRect(under.get(), {40.5f, 50.2f, 301.3f, 211.7f}, Color::white());
                r().drawRect(veil.get(), {20.3f, 30.6f, 333.3f, 251.1f}, Color(1, 0.8f, 0.9f, alpha));
            },
            fast, plain);
        EXPECT_TRUE(fast == plain) << "alpha " << alpha;
    }
}

TEST_F(HeadlessRenderer, NearlyUnscaledPicturesKeepTheScalersPlainBlit) {
    // 16.4 wide rounds to the picture's own 16 pixels, which the scaler copies 1:1 with other arithmetic.
    auto sprite = Ramp("ramp16", 16, 12);
    r().setFastPaths(Renderer::kAllFastPaths);
    for (int i = 0; i < 3; ++i) {
        r().invalidate();
        r().beginFrame(Color(0.2f, 0.5f, 0.3f, 1));
        r().drawRect(sprite.get(), {100.3f, 120.2f, 16.4f, 12.3f}, Color::white());
        r().endFrame();
    }
    std::vector<uint8_t> fast = r().readPixels(w_, h_);
    r().setFastPaths(0);
    r().redrawShown();
    EXPECT_TRUE(fast == r().readPixels(w_, h_));
}

TEST_F(HeadlessRenderer, ScaledCopiesFollowPixelEditsAndAreDroppedWhenNotDrawn) {
    auto sprite = Ramp("edited", 16, 12);
    const Rect place{200, 300, 160, 120};
    auto frame = [&](bool drawIt) {
        r().invalidate();
        r().beginFrame(Color::black());
        if (drawIt) r().drawRect(sprite.get(), place, Color::white());
        r().endFrame();
    };
    for (int i = 0; i < 3; ++i) frame(true);
    ASSERT_GT(r().scaledCopyBytes(), 0u);
    // New colours, still varying, so the picture stays one the copies serve.
    auto& px = sprite->texture->mutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = uint8_t(255 - px[i]), px[i + 3] = 255;
    sprite->texture->markDirty();
    frame(true);
    const std::vector<uint8_t> fast = r().readPixels(w_, h_);
    r().setFastPaths(0);
    r().redrawShown();
    EXPECT_TRUE(fast == r().readPixels(w_, h_)) << "drawn from the copy of the old pixels";
    r().setFastPaths(Renderer::kAllFastPaths);
    frame(false);
    frame(false);
    EXPECT_EQ(r().scaledCopyBytes(), 0u);
}

}  // namespace
}  // namespace engine::test
