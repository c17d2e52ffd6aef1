/*
 * Draws small pictures of known colours on a headless renderer, reads the output back and compares
 * single pixels with values worked out by hand. The fixture's tests begin a frame, draw, grab and
 * then probe with at(), which reads the copy made by the last grab, so anything drawn later needs
 * another grab. Some start the renderer a second time halfway, to change the target size or to see
 * what a picture needs after such a restart. The alpha, file loading and camera tests need no
 * renderer. Tests of failing files swap the log sink for one that collects errors and put the old
 * one back.
 */
#include <SDL2/SDL_image.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"
#include "RenderTestUtil.h"

using namespace engine;
using engine::test::HeadlessRenderer;
using engine::test::near;
using engine::test::Pixel;

namespace {
const Pixel kBlack{0, 0, 0, 255};

// Corner order is bottom-left, top-left, top-right, bottom-right, with y growing downwards. {100,
// 200, 50, 40} gives (100,240), (100,200), (150,200), (150,240). A picture's own corners are
// matched to the quad in this order, so changing it turns or mirrors sprites.
void rectCorners(Rect r, Vec2 out[4]) {
    out[0] = {r.x, r.y + r.h};
    out[1] = {r.x, r.y};
    out[2] = {r.x + r.w, r.y};
    out[3] = {r.x + r.w, r.y + r.h};
}

// 4x4 picture in 2x2 blocks: top red, green; bottom blue, white (half transparent).
std::shared_ptr<Sprite> quadrants() {
    const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    std::vector<uint8_t> px;
    // Rows go in top first. The block index is (y / 2) * 2 + x / 2, so pixel (3,1) takes colour 1,
    // green, and pixel (0,2) takes colour 2, blue.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px.insert(px.end(), colours[(y / 2) * 2 + x / 2], colours[(y / 2) * 2 + x / 2] + 4);
    return SpriteCache::FromPixels("quadrants", 4, 4, px);
}
}  // namespace

TEST(RendererSizes, CanvasMatchesReferenceHalfWidthHalfHeight) {
    struct Case {
        // The expected scales equal sqrt(w / 1080 * h / 1920). 1920x1080 gives sqrt(1.778 *
        // 0.5625) = 1, and 1080x1080 gives sqrt(0.5625) = 0.75, hence a logical canvas of
        // 1440x1440.
        int w, h;
        float scale;
    } cases[] = {{1080, 1920, 1.f}, {540, 960, 0.5f}, {1920, 1080, 1.f}, {1080, 1080, std::sqrt(1080.f / 1920.f)}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Renderer::InitHeadless(c.w, c.h));
        // Fetched anew for each case, because InitHeadless has just started the renderer again.
        Renderer& r = *Renderer::Get();
        EXPECT_NEAR(r.scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.logicalSize().x, c.w / c.scale, 0.01f);
        EXPECT_NEAR(r.logicalSize().y, c.h / c.scale, 0.01f);
        EXPECT_NEAR(r.aspect(), float(c.w) / c.h, 1e-5f);
        Vec2 p = r.screenToLogical({100, 50});
        Vec2 back = r.logicalToScreen(p);
        EXPECT_NEAR(back.x, 100, 1e-3f);
        EXPECT_NEAR(back.y, 50, 1e-3f);
    }
    // The last case left a 1080x1080 target, so the scale has to move from 0.75 to 0.5 without a
    // restart.
    Renderer::Get()->onResize(540, 960);
    EXPECT_NEAR(Renderer::Get()->scaleFactor(), 0.5f, 1e-4f);
    EXPECT_EQ(Renderer::Get()->outputSize(), Vec2(540, 960));
    Renderer::Shutdown();
    EXPECT_EQ(Renderer::Get(), nullptr);
}

TEST_F(HeadlessRenderer, SolidQuadBlendsOverClearColour) {
    r().beginFrame(Color::black());
    Vec2 q[4];
    rectCorners({100, 200, 50, 40}, q);
    r().drawQuad(nullptr, q, {1, 0, 0, 1});
    rectCorners({300, 200, 50, 40}, q);
    // Half-transparent blue over black gives 0.5 * 255 = 127.5, hence the probe for 128 with a
    // slightly wider tolerance.
    r().drawQuad(nullptr, q, {0, 0, 1, 0.5f});
    grab();
    EXPECT_TRUE(near(at(125, 220), {255, 0, 0, 255})) << at(125, 220);
    // The quad covers x 100 to 149 and y 200 to 239. This probe lies one pixel in from its corner,
    // and the next two lie just outside its left and right edges.
    EXPECT_TRUE(near(at(101, 201), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(99, 220), kBlack));
    EXPECT_TRUE(near(at(151, 220), kBlack));
    EXPECT_TRUE(near(at(325, 220), {0, 0, 128, 255}, 4)) << at(325, 220);
}

TEST_F(HeadlessRenderer, SpriteQuadMapsCornersAndTint) {
    auto s = quadrants();
    r().beginFrame(Color::black());
    Vec2 q[4];
    rectCorners({0, 0, 100, 100}, q);
    r().drawQuad(s.get(), q, Color::white());
    // Rotated half a turn by rotating the corner list: the picture appears upside down.
    Vec2 rq[4] = {q[2], q[3], q[0], q[1]};
    // Moves the turned copy to x 200 to 299. The red block, top left in the first draw, must now
    // be at the bottom right, (275,75), and the translucent white one at the top left, (225,25).
    for (Vec2& p : rq) p.x += 200;
    r().drawQuad(s.get(), rq, Color::white());
    // Tinted green channel only.
    for (Vec2& p : q) p.x += 400;
    // The tint multiplies each channel, so the green block stays green at (475,25) while the red
    // one becomes black at (425,25).
    r().drawQuad(s.get(), q, {0, 1, 0, 1});
    grab();
    EXPECT_TRUE(near(at(25, 25), {255, 0, 0, 255})) << at(25, 25);
    EXPECT_TRUE(near(at(75, 25), {0, 255, 0, 255})) << at(75, 25);
    EXPECT_TRUE(near(at(25, 75), {0, 0, 255, 255})) << at(25, 75);
    EXPECT_TRUE(near(at(75, 75), {128, 128, 128, 255}, 4)) << at(75, 75);
    EXPECT_TRUE(near(at(275, 75), {255, 0, 0, 255})) << at(275, 75);
    EXPECT_TRUE(near(at(225, 25), {128, 128, 128, 255}, 4)) << at(225, 25);
    EXPECT_TRUE(near(at(475, 25), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(425, 25), kBlack));
}

TEST_F(HeadlessRenderer, GreyscaleUsesLuminanceCopy) {
    auto s = SpriteCache::Solid("red", 4, 4, {1, 0, 0, 1});
    r().beginFrame(Color::black());
    r().drawRect(s.get(), {0, 0, 50, 50}, Color::white(), true);
    // The same sprite drawn in colour right after its grey draw must still be red, so the grey
    // version may not replace the original pixels.
    r().drawRect(s.get(), {100, 0, 50, 50}, Color::white(), false);
    grab();
    Pixel g = at(25, 25);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // Red weighs about 0.3 in luminance: 0.3 * 255 is about 77.
    EXPECT_NEAR(g.r, 77, 3);
    EXPECT_TRUE(near(at(125, 25), {255, 0, 0, 255}));
}

TEST_F(HeadlessRenderer, ClipRectsNestAsIntersection) {
    r().beginFrame(Color::black());
    r().pushClipRect({0, 0, 100, 100});
    r().pushClipRect({50, 50, 100, 100});
    r().drawRect(nullptr, {0, 0, 200, 200}, Color::white());
    // Popping must bring back the outer clip of 0 to 100, not remove clipping: the red square at y
    // 150 stays hidden and the green one at the origin shows.
    r().popClipRect();
    r().drawRect(nullptr, {0, 150, 10, 10}, {1, 0, 0, 1});  // outside the outer clip
    r().drawRect(nullptr, {0, 0, 10, 10}, {0, 1, 0, 1});
    r().popClipRect();
    r().pushClipRect({500, 500, 10, 10});
    r().pushClipRect({0, 0, 10, 10});  // disjoint: nothing may draw
    r().drawRect(nullptr, {0, 0, 1080, 1920}, Color::white());
    r().popClipRect();
    r().popClipRect();
    grab();
    EXPECT_TRUE(near(at(75, 75), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(25, 75), kBlack));
    EXPECT_TRUE(near(at(75, 25), kBlack));
    EXPECT_TRUE(near(at(120, 120), kBlack));
    EXPECT_TRUE(near(at(5, 155), kBlack));
    // These three probes tell apart ways to get a disjoint pair wrong. White at (5,5) would mean
    // the inner clip worked alone, at (505,505) the outer one alone, and at (700,700) that an
    // empty intersection counted as no clip.
    EXPECT_TRUE(near(at(5, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(700, 700), kBlack));
    EXPECT_TRUE(near(at(505, 505), kBlack));
}

TEST_F(HeadlessRenderer, TrianglesRejectBadIndicesAndKeepRunning) {
    std::vector<Vertex> v = {{{0, 0}, Color::white(), {}}, {{100, 0}, Color::white(), {}}, {{0, 100}, Color::white(), {}}};
    r().beginFrame(Color::black());
    // Index 7 lies past the three vertices, so the call must draw nothing.
    r().drawTriangles(nullptr, v, {0, 1, 7});
    grab();
    EXPECT_TRUE(near(at(10, 10), kBlack));
    // Drawn into the same frame, after a grab and a rejected call. The slanted edge is x + y =
    // 100, so (10,10) is inside and (90,90) outside.
    r().drawTriangles(nullptr, v, {0, 1, 2});
    grab();
    EXPECT_TRUE(near(at(10, 10), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(90, 90), kBlack));
}

TEST_F(HeadlessRenderer, ScreenshotWritesDecodablePng) {
    auto s = quadrants();
    r().beginFrame({0.1f, 0.2f, 0.3f, 1});
    r().drawRect(s.get(), {200, 300, 400, 400}, Color::white());
    // One file per process: several test runs may share the machine.
    const auto path = std::filesystem::temp_directory_path() / ("mentis_render_shot_" + std::to_string(::getpid()) + ".png");
    // A leftover file of the same name must not pass for the new screenshot.
    std::filesystem::remove(path);
    ASSERT_TRUE(r().screenshot(path.string()));
    SDL_Surface* img = IMG_Load(path.string().c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1080);
    EXPECT_EQ(img->h, 1920);
    // The PNG loader picks its own pixel format. Converting fixes the byte order to r, g, b, a for
    // the probe below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows may be padded, so the row offset uses pitch. Pixel (300,400) is 100 right and 100 down
    // from the picture's corner at (200,300), inside its 200-pixel red block.
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 400 * rgba->pitch + 300 * 4;
    EXPECT_GT(p[0], 240);  // the red quadrant
    EXPECT_LT(p[1], 15);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
    std::filesystem::remove(path);
    EXPECT_FALSE(r().screenshot("/nonexistent-dir/x.png"));
}

TEST_F(HeadlessRenderer, TexturesSurviveRendererRestart) {
    auto s = SpriteCache::Solid("survivor", 2, 2, {0, 1, 0, 1});
    r().beginFrame(Color::black());
    r().drawRect(s.get(), {0, 0, 10, 10}, Color::white());
    // Replaces the renderer that the first draw used while the sprite lives on, so the sprite must
    // draw on the new one without being made again.
    ASSERT_TRUE(Renderer::InitHeadless(1080, 1920));
    r().beginFrame(Color::black());
    r().drawRect(s.get(), {0, 0, 10, 10}, Color::white());
    grab();
    EXPECT_TRUE(near(at(5, 5), {0, 255, 0, 255}));
}

TEST_F(HeadlessRenderer, SlicedCentreOfOneColourIsFilledUntilItsPixelsChange) {
    // 12x12, 4-pixel borders: a dark frame round a plain orange centre.
    std::vector<uint8_t> px;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool centre = x >= 4 && x < 8 && y >= 4 && y < 8;
            // The frame's red runs from 20 to 119 with x, so the frame varies and the centre alone
            // is one colour.
            const uint8_t p[4] = {uint8_t(centre ? 250 : 20 + x * 9), uint8_t(centre ? 140 : 30), 10, 255};
            px.insert(px.end(), p, p + 4);
        }
    auto s = SpriteCache::FromPixels("framed", 12, 12, px);
    for (float& b : s->border) b = 4;
    Vec2 q[4];
    rectCorners({100, 100, 300, 200}, q);
    r().beginFrame(Color::black());
    r().drawSliced(s.get(), q, Color::white());
    grab();
    EXPECT_TRUE(near(at(250, 200), {250, 140, 10, 255}, 0)) << at(250, 200);
    // A centre that no longer is one colour is stretched from its pixels again.
    auto& edit = s->texture->mutablePixels();
    // Sets green to 250 in the left two of the centre's four columns. The pixel offset is (y * 12
    // + x) * 4, and + 1 picks green.
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 6; ++x) edit[(size_t(y) * 12 + x) * 4 + 1] = 250;
    // The rectangle is x, y, width, height and covers just the edited pixels. The texture has to
    // be told of edits made through mutablePixels.
    s->texture->markDirty(4, 4, 2, 4);
    r().beginFrame(Color::black());
    r().drawSliced(s.get(), q, Color::white());
    grab();
    // The centre's two halves meet near x 250, the middle of the box, so 170 shows the edited
    // colour and 330 the old one.
    EXPECT_TRUE(near(at(150 + 20, 200), {250, 250, 10, 255}, 0)) << at(170, 200);
    EXPECT_TRUE(near(at(350 - 20, 200), {250, 140, 10, 255}, 0)) << at(330, 200);
}

TEST_F(HeadlessRenderer, SlicedImagesLeaveNoSeamAtAScaleThatIsNotWhole) {
    // Opaque white with 4-pixel borders, drawn at many sub-pixel spots on a 3:4 tablet target:
    // no row or column inside the drawn box may show the black behind it.
    std::vector<uint8_t> px(12 * 12 * 4, 255);
    auto s = SpriteCache::FromPixels("seamless", 12, 12, px);
    for (float& b : s->border) b = 4;
    ASSERT_TRUE(Renderer::InitHeadless(1536, 2048));
    for (int step = 0; step < 40; ++step) {
        // The step of 23.37 gives the box edges a different fraction of a pixel from one round to
        // the next. The last box ends near 1132 logical, about 1394 output pixels, still inside
        // the 1536 wide target.
        const float o = 100 + step * 23.37f;
        Vec2 q[4];
        rectCorners({o, o, 120.3f, 110.7f}, q);
        r().beginFrame(Color::black());
        r().drawSliced(s.get(), q, Color::white());
        grab();
        const float k = r().scaleFactor();
        // Converts logical edges to output pixels and leaves out the partly covered rim. At o =
        // 100 and k about 1.2317 the box spans 123.17 to 271.34, so columns 125 to 269 are
        // checked.
        const int x0 = int(std::ceil(o * k)) + 1, x1 = int((o + 120.3f) * k) - 1;
        const int y0 = int(std::ceil(o * k)) + 1, y1 = int((o + 110.7f) * k) - 1;
        int black = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) black += at(x, y).r < 128;
        EXPECT_EQ(black, 0) << "at " << o;
    }
}

TEST(SpriteAlpha, SamplesRegionBottomLeftOrigin) {
    auto s = quadrants();
    EXPECT_FLOAT_EQ(s->alphaAt({0.25f, 0.75f}), 1.f);     // top-left red
    EXPECT_NEAR(s->alphaAt({0.75f, 0.25f}), 128 / 255.f, 1e-6f);  // bottom-right white
    // The far edge belongs to the picture and reads its last pixel, while a point beyond it, as in
    // the next check, reads as fully transparent.
    EXPECT_NEAR(s->alphaAt({1.f, 0.f}), 128 / 255.f, 1e-6f);
    EXPECT_EQ(s->alphaAt({1.1f, 0.5f}), 0.f);
    Sprite sub = *s;
    // The region counts pixels from the top left, and alphaAt's coordinates are relative to it.
    // (0.1, 0.9) would hit opaque red in the whole picture but hits translucent white here.
    sub.region = {2, 2, 2, 2};  // bottom-right block only
    EXPECT_NEAR(sub.alphaAt({0.1f, 0.9f}), 128 / 255.f, 1e-6f);
}

TEST(SpriteLoad, MissingAndCorruptFilesLogPathAndReturnNull) {
    std::vector<std::string> errors;
    auto old = Log::setSink([&](LogLevel lvl, std::string_view m) {
        if (lvl == LogLevel::Error) errors.emplace_back(m);
    });
    const auto dir = std::filesystem::temp_directory_path();
    const auto missing = dir / "mentis_no_such_picture.png";
    const auto corrupt = dir / "mentis_corrupt_picture.png";
    { FILE* f = std::fopen(corrupt.string().c_str(), "wb"); std::fputs("not a png", f); std::fclose(f); }
    EXPECT_EQ(SpriteCache::Load(missing), nullptr);
    EXPECT_EQ(SpriteCache::Load(corrupt), nullptr);
    // Restored before the first ASSERT, which may leave the test early: the sink refers to the
    // local errors vector and must not outlive it.
    Log::setSink(old);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(missing.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(corrupt.string()), std::string::npos) << errors[1];
    std::filesystem::remove(corrupt);
}

TEST(SpriteLoad, DecodesPngOnceAndCaches) {
    const auto path = std::filesystem::temp_directory_path() / "mentis_sprite_ok.png";
    std::vector<uint8_t> px = {10, 20, 30, 255, 40, 50, 60, 0};
    // The surface borrows px instead of copying it, so px must stay alive until the surface is
    // freed. The 8 is the row length in bytes, two pixels of four.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 2, 1, 32, 8, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
    SDL_FreeSurface(s);
    // Empties the cache so that the load below has to read the file.
    SpriteCache::Clear();
    auto a = SpriteCache::Load(path);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SpriteCache::Load(path), a);
    EXPECT_EQ(a->region, (Rect{0, 0, 2, 1}));
    // The second pixel has colour under zero alpha, so equality also shows that loading does not
    // multiply colours by alpha.
    EXPECT_EQ(a->texture->pixels(), px);
    EXPECT_EQ(a->alphaAt({0.25f, 0.5f}), 1.f);
    EXPECT_EQ(a->alphaAt({0.75f, 0.5f}), 0.f);
    std::filesystem::remove(path);
}

TEST_F(HeadlessRenderer, FilePicturesGiveUpTheirPixelsOnceUploadedAndReadThemAgainWhenNeeded) {
    const auto path = std::filesystem::temp_directory_path() / ("mentis_dropped_" + std::to_string(getpid()) + ".png");
    std::vector<uint8_t> px = {200, 20, 30, 255, 40, 180, 60, 0};
    SDL_Surface* file = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 2, 1, 32, 8, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(file, path.string().c_str()), 0);
    SDL_FreeSurface(file);
    SpriteCache::Clear();
    auto s = SpriteCache::Load(path);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->texture->holdsPixels()) << "decoded before anything needed it";
    EXPECT_EQ(s->texture->width(), 2);
    // Captures s by reference, so assigning s later changes which picture is drawn. The 2x1
    // picture is stretched to 40x20, which puts (5,10) inside its first pixel.
    auto drawn = [&](bool greyscale) {
        r().beginFrame(Color::black());
        r().drawRect(s.get(), {0, 0, 40, 20}, Color::white(), greyscale);
        grab();
        return at(5, 10);
    };
    EXPECT_TRUE(near(drawn(false), {200, 20, 30, 255}, 0));
    EXPECT_FALSE(s->texture->holdsPixels());
    // Drawn from what was uploaded before, as the pixels have already been given up.
    EXPECT_TRUE(near(drawn(false), {200, 20, 30, 255}, 0));
    // Needed again (the greyscale copy): read from the file once more, then kept.
    EXPECT_TRUE(near(drawn(true), {75, 75, 75, 255}, 0)) << at(5, 10);
    EXPECT_EQ(s->texture->pixels(), px);
    // The new renderer needs the picture uploaded again. The pixels kept since the greyscale draw
    // serve for that and are still held afterwards.
    ASSERT_TRUE(Renderer::InitHeadless(1080, 1920));
    EXPECT_TRUE(near(drawn(false), {200, 20, 30, 255}, 0));
    EXPECT_TRUE(s->texture->holdsPixels());

    // A file gone by the time it is read again: reported, drawn transparent, no crash.
    SpriteCache::Clear();
    auto u = SpriteCache::Load(path);
    s = u;
    // This draw uploads the picture and gives up its pixels, so it must come before the file is
    // removed.
    drawn(false);
    std::filesystem::remove(path);
    // Were the pixels still held, the restart below would not need the file and the failure would
    // not occur.
    ASSERT_FALSE(u->texture->holdsPixels());
    std::vector<std::string> errors;
    auto old = Log::setSink([&](LogLevel lvl, std::string_view m) {
        if (lvl == LogLevel::Error) errors.emplace_back(m);
    });
    ASSERT_TRUE(Renderer::InitHeadless(1080, 1920));
    EXPECT_TRUE(near(drawn(false), kBlack, 0));
    Log::setSink(old);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("could not be read again"), std::string::npos) << errors.back();
}

TEST_F(HeadlessRenderer, APictureWhoseFileBreaksOffAfterItsHeaderIsReportedWhenFirstDrawn) {
    const auto path = std::filesystem::temp_directory_path() / ("mentis_cut_" + std::to_string(getpid()) + ".png");
    std::vector<uint8_t> px(64 * 64 * 4, 200);
    SDL_Surface* file = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 64, 64, 32, 256, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(file, path.string().c_str()), 0);
    SDL_FreeSurface(file);
    // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size readable
    // but cut off the image data. Load therefore succeeds and the error appears at the first draw.
    std::filesystem::resize_file(path, 40);
    SpriteCache::Clear();
    auto s = SpriteCache::Load(path);
    ASSERT_NE(s, nullptr);
    std::vector<std::string> errors;
    auto old = Log::setSink([&](LogLevel lvl, std::string_view m) {
        if (lvl == LogLevel::Error) errors.emplace_back(m);
    });
    r().beginFrame(Color::black());
    r().drawRect(s.get(), {0, 0, 64, 64}, Color::white());
    grab();
    Log::setSink(old);
    std::filesystem::remove(path);
    EXPECT_TRUE(near(at(10, 10), kBlack, 0));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("could not be read;"), std::string::npos) << errors.back();
}

TEST(Camera2DTest, WorldAndLogicalRoundTrip) {
    Camera2D cam;
    cam.setViewportSize({1080, 1920});
    cam.position = {2, 1};
    // 1920 logical pixels over a view 10 units high give 192 per unit.
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 192.f);
    EXPECT_EQ(cam.worldToLogical({2, 1}), Vec2(540, 960));
    EXPECT_EQ(cam.worldToLogical({3, 2}), Vec2(540 + 192, 960 - 192));  // y up in the world
    // The logical origin is the top left: 540 / 192 = 2.8125 units left of x = 2 and 960 / 192 = 5
    // units above y = 1, so about (-0.8125, 6).
    Vec2 w = cam.logicalToWorld({0, 0});
    EXPECT_NEAR(w.x, 2 - 540 / 192.f, 1e-5f);
    EXPECT_NEAR(w.y, 1 + 5, 1e-5f);
    Rect vis = cam.visibleWorldRect();
    EXPECT_NEAR(vis.h, 10, 1e-5f);
    EXPECT_NEAR(vis.w, 10 * 1080.f / 1920.f, 1e-5f);
}
