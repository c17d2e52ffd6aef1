// Sliced and filled quads: which output pixels they cover and what texture lands there.
#include <string>

#include "engine/render/Sprite.h"
#include "RenderTestUtil.h"

using namespace engine;
using engine::test::HeadlessRenderer;
using engine::test::near;
using engine::test::Pixel;

namespace {
const Pixel kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// Fills the corners in the order the quads are passed to the renderer: bottom left, top left, top
// right, bottom right as seen on screen. As y grows downwards, the bottom edge is r.y + r.h.
void rectCorners(Rect r, Vec2 out[4]) {
    out[0] = {r.x, r.y + r.h};
    out[1] = {r.x, r.y};
    out[2] = {r.x + r.w, r.y};
    out[3] = {r.x + r.w, r.y + r.h};
}

// 16x16 frame: a 4px yellow border around a blue centre.
std::shared_ptr<Sprite> frame() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Columns and rows 0 to 3 and 12 to 15 are border, which leaves an 8 by 8 centre.
            bool edge = x < 4 || x >= 12 || y < 4 || y >= 12;
            px.insert(px.end(), {uint8_t(edge ? 255 : 0), uint8_t(edge ? 255 : 0), uint8_t(edge ? 0 : 255), 255});
        }
    auto s = SpriteCache::FromPixels("frame", 16, 16, px);
    // The slice borders match the painted frame exactly, so the colour of a pixel tells which
    // slice covered it.
    for (float& b : s->border) b = 4;
    return s;
}
const Pixel kYellow{255, 255, 0, 255}, kBlue{0, 0, 255, 255};
}  // namespace

using SlicedQuads = HeadlessRenderer;

TEST_F(SlicedQuads, BordersKeepTheirSizeWhileTheCentreStretches) {
    auto s = frame();
    Vec2 q[4];
    r().beginFrame(Color::black());
    // At the default scale the 4 pixel border spans x 100 to 104 and 496 to 500, so 102 and 497
    // are yellow while 106 is already blue.
    rectCorners({100, 100, 400, 200}, q);
    r().drawSliced(s.get(), q, Color::white());
    rectCorners({100, 400, 400, 200}, q);
    // The border is now 8 wide and ends at x 108, so 106 is yellow here and 110 is blue.
    r().drawSliced(s.get(), q, Color::white(), 0.5f);  // half the pixels per unit: borders twice as wide
    // Two borders of 4 need 8 pixels but the quad has 6. They must shrink until they meet, leaving
    // no blue column between them.
    rectCorners({600, 100, 6, 100}, q);
    r().drawSliced(s.get(), q, Color::white());  // narrower than both borders
    grab();
    EXPECT_TRUE(near(at(102, 200), kYellow)) << at(102, 200);
    EXPECT_TRUE(near(at(497, 200), kYellow));
    EXPECT_TRUE(near(at(300, 102), kYellow));
    EXPECT_TRUE(near(at(300, 297), kYellow));
    EXPECT_TRUE(near(at(102, 102), kYellow));
    EXPECT_TRUE(near(at(106, 200), kBlue)) << at(106, 200);
    EXPECT_TRUE(near(at(300, 106), kBlue));
    EXPECT_TRUE(near(at(300, 200), kBlue));
    EXPECT_TRUE(near(at(106, 500), kYellow)) << at(106, 500);
    EXPECT_TRUE(near(at(110, 500), kBlue)) << at(110, 500);
    for (int x = 600; x < 606; ++x) EXPECT_TRUE(near(at(x, 150), kYellow)) << x;
}

TEST_F(SlicedQuads, SpriteWithoutBorderDrawsPlain) {
    auto s = frame();
    // With no borders the whole picture is stretched: 16 texels over 160 pixels. The yellow edge
    // then reaches x 40, which is why 30 is yellow and 45 is blue.
    for (float& b : s->border) b = 0;
    Vec2 q[4];
    rectCorners({0, 0, 160, 160}, q);
    r().beginFrame(Color::black());
    r().drawSliced(s.get(), q, Color::white());
    grab();
    EXPECT_TRUE(near(at(30, 80), kYellow));  // the 4px border scaled tenfold
    EXPECT_TRUE(near(at(45, 80), kBlue));
}

using FilledQuads = HeadlessRenderer;

TEST_F(FilledQuads, CoverageByMethodOriginAndDirection) {
    // Probe points as fractions of the quad from its top-left on screen.
    const Vec2 tl{0.2f, 0.2f}, tr{0.8f, 0.2f}, bl{0.2f, 0.8f}, br{0.8f, 0.8f};
    struct Case {
        const char* name;
        FillMethod method;
        // The meaning depends on the method: 0 is the left side for Horizontal, the bottom for
        // Vertical, Radial180 and Radial360, and the bottom left corner for Radial90.
        int origin;
        // Share of the method's full sweep, not of a circle: 0.5 with Radial90 is 45 degrees.
        float amount;
        // Direction of the radial sweeps as seen on screen. A quarter of Radial360 from the top
        // covers the top right when clockwise and the top left otherwise.
        bool clockwise;
        // Points that must be white and points that must stay black. They keep clear of the fill's
        // edge: 0.45 and 0.55 lie 20 pixels to either side of the middle of the 400 pixel box.
        std::vector<Vec2> covered, empty;
    } cases[] = {
        {"horizontal left half", FillMethod::Horizontal, 0, 0.5f, false, {tl, bl, {0.45f, 0.5f}}, {tr, br, {0.55f, 0.5f}}},
        {"horizontal right quarter", FillMethod::Horizontal, 1, 0.25f, false, {{0.9f, 0.5f}}, {{0.7f, 0.5f}, tl}},
        {"vertical bottom quarter", FillMethod::Vertical, 0, 0.25f, false, {{0.5f, 0.9f}}, {{0.5f, 0.7f}, tl, tr}},
        {"vertical top half", FillMethod::Vertical, 1, 0.5f, false, {tl, tr}, {bl, br}},
        {"radial360 top cw quarter", FillMethod::Radial360, 2, 0.25f, true, {tr}, {tl, bl, br}},
        {"radial360 top ccw quarter", FillMethod::Radial360, 2, 0.25f, false, {tl}, {tr, bl, br}},
        {"radial360 bottom cw three quarters", FillMethod::Radial360, 0, 0.75f, true, {bl, tl, tr}, {br}},
        {"radial90 bottom-left cw half", FillMethod::Radial90, 0, 0.5f, true, {{0.1f, 0.3f}}, {{0.7f, 0.9f}}},
        {"radial90 bottom-left ccw half", FillMethod::Radial90, 0, 0.5f, false, {{0.7f, 0.9f}}, {{0.1f, 0.3f}}},
        {"radial90 top-right cw half", FillMethod::Radial90, 2, 0.5f, true, {{0.9f, 0.7f}}, {{0.3f, 0.1f}}},
        {"radial180 bottom cw half", FillMethod::Radial180, 0, 0.5f, true, {tl, bl}, {tr, br}},
        {"radial180 bottom ccw half", FillMethod::Radial180, 0, 0.5f, false, {tr, br}, {tl, bl}},
        {"radial180 left cw half", FillMethod::Radial180, 1, 0.5f, true, {tl, tr}, {bl, br}},
        {"nothing", FillMethod::Radial360, 0, 0.f, true, {}, {tl, tr, bl, br}},
        {"everything", FillMethod::Radial90, 3, 1.f, false, {tl, tr, bl, br}, {}},
    };
    const Rect box{100, 100, 400, 400};
    Vec2 q[4];
    rectCorners(box, q);
    for (const Case& c : cases) {
        r().beginFrame(Color::black());
        // Without a sprite the quad is filled with plain white, so the probes test coverage alone.
        r().drawFilled(nullptr, q, Color::white(), c.method, c.origin, c.amount, c.clockwise);
        grab();
        // For example, the fraction 0.2, 0.8 is read at pixel 180, 420.
        auto probe = [&](Vec2 f) { return at(int(box.x + f.x * box.w), int(box.y + f.y * box.h)); };
        for (Vec2 f : c.covered) EXPECT_TRUE(near(probe(f), kWhite)) << c.name << " at " << f.x << "," << f.y;
        for (Vec2 f : c.empty) EXPECT_TRUE(near(probe(f), kBlack)) << c.name << " at " << f.x << "," << f.y;
    }
}

TEST_F(FilledQuads, TextureIsCutNotSqueezed) {
    auto s = frame();
    Vec2 q[4];
    rectCorners({0, 0, 160, 160}, q);
    r().beginFrame(Color::black());
    // Only x 0 to 80 is drawn. Squeezing all 16 texels into that width would end the left border
    // at 20 and start the right one at 60, which would change the colour at both of those probes.
    r().drawFilled(s.get(), q, Color::white(), FillMethod::Horizontal, 0, 0.5f, false);
    grab();
    EXPECT_TRUE(near(at(20, 80), kYellow));  // left border, as wide as in the full picture
    EXPECT_TRUE(near(at(60, 80), kBlue));    // the centre follows, not the right border
    EXPECT_TRUE(near(at(90, 80), kBlack));
}

TEST_F(SlicedQuads, NoSeamBetweenSlicesAtFractionalPositionsAndScale) {
    // At a scale of one half (540x960 output) slice edges fall between output pixels.
    ASSERT_TRUE(Renderer::InitHeadless(540, 960));
    auto s = frame();
    // At half scale these left edges land at 50.15, 50.25 and 50.35, so the slice edges cut the
    // output pixels at different places.
    for (float x0 : {100.3f, 100.5f, 100.7f}) {
        r().beginFrame(Color::black());
        Vec2 q[4];
        rectCorners({x0, 200.4f, 301.3f, 151.7f}, q);
        r().drawSliced(s.get(), q, Color::white());
        grab();
        // Pixels are read in output coordinates while the quad is given in layout units, so the
        // loop bounds are scaled. For x0 = 100.3 the columns run from 51 to 198; the inset of 2
        // units skips the partly covered rim.
        float sc = r().scaleFactor();
        // Every pixel well inside the quad is covered (yellow or blue), none is the black clear.
        for (int y = int((200.4f + 2) * sc); y < int((200.4f + 151.7f - 2) * sc); ++y)
            for (int x = int((x0 + 2) * sc); x < int((x0 + 301.3f - 2) * sc); ++x) {
                Pixel p = at(x, y);
                // ASSERT stops at the first seam instead of reporting each pixel along it.
                ASSERT_FALSE(p.r == 0 && p.g == 0 && p.b == 0) << "seam at " << x << "," << y << " x0=" << x0;
            }
    }
}
