// Masked sprite composition: alpha of the result, the window into the picture, mask turns, cache.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/MaskedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// w x h pixels from f(x, y) -> RGBA, y down.
std::shared_ptr<Sprite> picture(const char* name, int w, int h, const std::function<Color(int, int)>& f) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = f(x, y);
            px.insert(px.end(), {uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), uint8_t(c.a * 255)});
        }
    return SpriteCache::FromPixels(name, w, h, std::move(px));
}
const uint8_t* pixel(const Sprite& s, int x, int y) { return &s.texture->pixels()[(size_t(y) * s.texture->width() + x) * 4]; }

// Left half red, right half blue, opaque.
std::shared_ptr<Sprite> halves() {
    return picture("mask-halves", 8, 8, [](int x, int) { return x < 4 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1); });
}
// Opaque right half only.
std::shared_ptr<Sprite> rightHalfMask() {
    return picture("mask-right", 8, 8, [](int x, int) { return Color(1, 1, 1, x < 4 ? 0.f : 1.f); });
}

class MaskedSpriteTest : public ::testing::Test {
protected:
    void SetUp() override { MaskedSpriteCache::Clear(); }
    void TearDown() override { MaskedSpriteCache::Clear(); }
};
}  // namespace

TEST_F(MaskedSpriteTest, MasksMultiplyIntoTheAlpha) {
    auto half = picture("mask-half-alpha", 4, 4, [](int, int) { return Color(1, 1, 1, 128 / 255.f); });
    MaskedSpriteRequest request{halves(), {0, 0, 1, 1}, {{rightHalfMask()}}};
    auto out = ComposeMaskedSprite(request);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->texture->width(), 8);
    EXPECT_EQ(pixel(*out, 1, 3)[3], 0);    // masked away
    EXPECT_EQ(pixel(*out, 6, 3)[3], 255);  // kept, and blue as the picture is there
    EXPECT_EQ(pixel(*out, 6, 3)[2], 255);

    request.masks = {{half}, {half}};  // two half-alpha masks: a quarter
    out = ComposeMaskedSprite(request);
    EXPECT_NEAR(pixel(*out, 2, 2)[3], 64, 1);
    EXPECT_EQ(pixel(*out, 2, 2)[0], 255);  // colour kept straight, not darkened
}

TEST_F(MaskedSpriteTest, TurnsAndMirrorsTheMask) {
    struct Case {
        int turns;
        bool flipX;
        int x, y;  // a pixel that must be transparent
        int xo, yo;  // one that must be opaque
    };
    // The right-half mask: one turn moves its opaque half to the top, two to the left, three to
    // the bottom; mirrored in x it is the left half.
    const Case cases[] = {{0, false, 1, 4, 6, 4}, {1, false, 4, 6, 4, 1}, {2, false, 6, 4, 1, 4},
                          {3, false, 4, 1, 4, 6}, {0, true, 6, 4, 1, 4}};
    for (const Case& c : cases) {
        AlphaMask m{rightHalfMask(), c.turns, c.flipX};
        auto out = ComposeMaskedSprite({halves(), {0, 0, 1, 1}, {m}});
        EXPECT_EQ(pixel(*out, c.x, c.y)[3], 0) << "turns " << c.turns << " flip " << c.flipX;
        EXPECT_EQ(pixel(*out, c.xo, c.yo)[3], 255) << "turns " << c.turns << " flip " << c.flipX;
    }
}

TEST_F(MaskedSpriteTest, WindowPicksPartOfThePictureAndIsTransparentBeyondIt) {
    auto src = halves();
    src->pixelsPerUnit = 8;  // one world unit wide
    // A three-cell tile around the right half: only its middle third has picture.
    auto out = ComposeMaskedSprite({src, {-0.25f, 0, 1.5f, 1}, {}, 12, 8});
    ASSERT_TRUE(out);
    EXPECT_EQ(pixel(*out, 0, 4)[3], 0);
    EXPECT_EQ(pixel(*out, 11, 4)[3], 0);
    EXPECT_EQ(pixel(*out, 3, 4)[0], 255);  // red half
    EXPECT_EQ(pixel(*out, 8, 4)[2], 255);  // blue half
    EXPECT_NEAR(out->worldSize().x, 1.5f, 1e-4f);  // the window's share of the source's size
}

TEST_F(MaskedSpriteTest, ComposesOnceForTheSameInputs) {
    auto src = halves();
    auto mask = rightHalfMask();
    auto a = ComposeMaskedSprite({src, {0, 0, 1, 1}, {{mask}}});
    auto b = ComposeMaskedSprite({src, {0, 0, 1, 1}, {{mask}}});
    EXPECT_EQ(a, b);
    auto turned = ComposeMaskedSprite({src, {0, 0, 1, 1}, {{mask, 1}}});
    EXPECT_NE(a, turned);
    EXPECT_EQ(MaskedSpriteCache::Count(), 2u);
    MaskedSpriteCache::SetBudget(8 * 8 * 4);  // room for one: the older one goes
    EXPECT_EQ(MaskedSpriteCache::Count(), 1u);
    EXPECT_EQ(ComposeMaskedSprite({src, {0, 0, 1, 1}, {{mask, 1}}}), turned);
    MaskedSpriteCache::SetBudget(size_t(64) << 20);
    EXPECT_EQ(ComposeMaskedSprite(MaskedSpriteRequest{}), nullptr);
}
