// Headless drawing of the UI: positions flip from y-up to screen rows, colours, group alpha,
// masks, fills and canvas order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "UITestUtil.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace {

// Draws UI into a headless 1080 by 1920 renderer and checks the pixels that come back, with some
// checks on corners and hit tests. The fixture's draw() runs one frame and reads the screen into a
// buffer, and at() and count() look that buffer up by UI world coordinates. They see the last
// readback only, so a test has to draw after a change before it looks. The label tests at the end
// compare whole buffers instead of single points.
struct Px {
    int r, g, b;
};

struct UIDrawTest : test::UIFixture {
    void SetUp() override {
        // The renderer comes up before the base fixture and goes down after it, so the UI has a
        // screen of known size for its whole life. On failure the assertion leaves SetUp at once.
        ASSERT_TRUE(Renderer::InitHeadless(1080, 1920));
        UIFixture::SetUp();
        // The low order puts the clear ahead of the UI's drawing in the same phase; run after it,
        // it would wipe the picture.
        clearHook = engine.AddHook(Phase::Draw, [] { Renderer::Get()->beginFrame(Color::black()); }, -1000);
    }
    void TearDown() override {
        UIFixture::TearDown();
        Renderer::Shutdown();
    }
    // Draws a frame and reads it back.
    void draw() {
        frame();
        // Fills w and h as well, which at() needs to find a row.
        pixels = Renderer::Get()->readPixels(w, h);
    }
    // Pixel at a UI world point (y up).
    Px at(float x, float y) const {
        // The buffer's rows run from the top down while UI y points up, so y = 0 is row 1919 and y
        // = 300 is row 1619. There are four bytes per pixel. The flip uses the starting height of
        // 1920 and the index is not checked, so points must lie on a screen of that size.
        const uint8_t* p = &pixels[(size_t(1920 - 1 - int(y)) * w + int(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Image* box(GameObject* parent, const std::string& name, Vec2 c, Vec2 size, Color color) {
        auto* img = rectAt(parent, name, c, size)->AddComponent<Image>();
        img->setColor(color);
        return img;
    }
    // Pixels of a UI world rect whose colour is near `want`.
    int count(Rect r, Px want, int tol = 40) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x) {
                Px p = at(float(x), float(y));
                // The tolerance covers the sum of the three differences, unlike Near, which grants
                // it to each channel. With 40, (235, 240, 0) still counts as yellow: 20 + 15 + 0 =
                // 35.
                if (std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) <= tol) ++n;
            }
        return n;
    }
    int clearHook = 0;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

::testing::AssertionResult Near(Px p, Px want, int tol) {
    // Returns a result with a message instead of a bool, so a failed EXPECT_TRUE shows both
    // colours.
    if (std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << "," << p.g << "," << p.b << ") wanted (" << want.r
                                         << "," << want.g << "," << want.b << ") within " << tol;
}

TEST_F(UIDrawTest, ImageAndLabelLandWhereTheirRectsAre) {
    box(root(), "panel", {300, 300}, {400, 200}, {0, 0, 1, 1});  // x 100..500, y 200..400 (y up)
    auto* l = rectAt(root(), "title", {300, 300}, {400, 200})->AddComponent<Label>();
    l->setText("HHH");
    l->setFontSize(120);
    l->setColor({1, 1, 0, 1});
    l->setAlignment(TextAnchor::MiddleCenter);
    draw();
    EXPECT_TRUE(Near(at(110, 210), Px{0, 0, 255}, 2));  // inside the panel, away from the text
    EXPECT_TRUE(Near(at(110, 390), Px{0, 0, 255}, 2));
    EXPECT_TRUE(Near(at(90, 300), Px{0, 0, 0}, 2));     // left of it
    EXPECT_TRUE(Near(at(300, 420), Px{0, 0, 0}, 2));    // above it
    // More than 500 matching pixels prove that text was drawn without tying the test to the shapes
    // of the glyphs.
    EXPECT_GT(count({150, 240, 300, 120}, {255, 255, 0}), 500);   // yellow glyphs in the middle
    EXPECT_EQ(count({0, 0, 1080, 190}, {255, 255, 0}), 0);        // none outside the rect
    EXPECT_EQ(count({0, 410, 1080, 500}, {255, 255, 0}), 0);
}

TEST_F(UIDrawTest, CanvasFollowsTheScreenWhenTheWindowChanges) {
    GameObject* bar = GameObject::Create("bar", root());
    bar->transform().setRect(true);
    bar->transform().setAnchors({0, 1}, {1, 1});  // along the top edge
    bar->transform().setPivot({0.5f, 1});
    // The anchors span the full width, so a delta of 0 keeps the bar as wide as the canvas. With
    // the pivot on the top edge, its 100 px hang down from there.
    bar->transform().setSizeDelta({0, 100});
    bar->AddComponent<Image>()->setColor({1, 0, 0, 1});
    Renderer::Get()->onResize(1920, 1080);
    const Vec2 screen = Renderer::Get()->logicalSize();
    // Without a real switch to landscape the checks below could pass on a canvas that never
    // followed.
    ASSERT_GT(screen.x, screen.y);
    frame();
    EXPECT_EQ(root()->transform().size(), screen);
    Vec2 c[4];
    bar->transform().worldCorners(c);
    EXPECT_EQ(c[0], Vec2(0, screen.y - 100));
    EXPECT_EQ(c[2], screen);
}

TEST_F(UIDrawTest, GroupAlphaMultipliesAndZeroSkipsDrawing) {
    GameObject* panel = rectAt(root(), "panel", {540, 960}, {1080, 1920});
    auto* group = panel->AddComponent<CanvasGroup>();
    box(panel, "white", {200, 200}, {100, 100}, {1, 1, 1, 1});
    box(panel, "halfRed", {600, 200}, {100, 100}, {1, 0, 0, 0.5f});
    group->setAlpha(0.5f);
    draw();
    // Over black, white at the group's 0.5 gives about 128. The red box multiplies its own 0.5 by
    // the group's, and 255 * 0.25 is about 64.
    EXPECT_TRUE(Near(at(200, 200), Px{128, 128, 128}, 3));
    EXPECT_TRUE(Near(at(600, 200), Px{64, 0, 0}, 3));
    group->setAlpha(0);
    draw();
    EXPECT_TRUE(Near(at(200, 200), Px{0, 0, 0}, 0));
}

TEST_F(UIDrawTest, MaskClipsItsChildren) {
    GameObject* view = rectAt(root(), "view", {500, 500}, {200, 200});  // 400..600
    view->AddComponent<RectMask>();
    box(view, "big", {500, 500}, {600, 600}, {0, 1, 0, 1});
    box(root(), "after", {800, 500}, {100, 100}, {1, 0, 0, 1});  // not clipped: outside the mask
    draw();
    EXPECT_TRUE(Near(at(500, 500), Px{0, 255, 0}, 2));
    EXPECT_TRUE(Near(at(599, 599), Px{0, 255, 0}, 2));
    // The child spans 200 to 800 both ways, so at 390 and at 610 below only the mask keeps the
    // screen black.
    EXPECT_TRUE(Near(at(390, 500), Px{0, 0, 0}, 2));
    EXPECT_TRUE(Near(at(500, 610), Px{0, 0, 0}, 2));
    EXPECT_TRUE(Near(at(800, 500), Px{255, 0, 0}, 2));
}

TEST_F(UIDrawTest, FilledImageShowsOnlyItsAmount) {
    auto* img = box(root(), "bar", {500, 500}, {400, 100}, {1, 1, 1, 1});  // x 300..700
    img->setType(ImageType::Filled);
    img->setFillMethod(FillMethod::Horizontal);
    img->setFillOrigin(FillOrigin::Left);
    img->setFillAmount(0.25f);
    draw();
    // A quarter of 400 px is 100: filled from the left it covers 300 to 400, from the right 600 to
    // 700.
    EXPECT_TRUE(Near(at(350, 500), Px{255, 255, 255}, 2));
    EXPECT_TRUE(Near(at(450, 500), Px{0, 0, 0}, 2));
    img->setFillOrigin(FillOrigin::Right);
    draw();
    EXPECT_TRUE(Near(at(350, 500), Px{0, 0, 0}, 2));
    EXPECT_TRUE(Near(at(650, 500), Px{255, 255, 255}, 2));
}

TEST_F(UIDrawTest, CanvasesDrawByLayerAndOrderThenHierarchy) {
    // The layer list is static state that outlives the test, so the last line sets a plain one
    // again.
    SortingLayers::Set({"Game", "UI", "Fade"});
    auto* fade = GameObject::Create("Fade")->AddComponent<Canvas>();
    fade->setSortingLayerName("Fade");
    box(fade->gameObject(), "fadeBox", {500, 500}, {100, 100}, {1, 0, 0, 1});
    box(root(), "mainBox", {500, 500}, {100, 100}, {0, 1, 0, 1});
    draw();
    EXPECT_TRUE(Near(at(500, 500), Px{255, 0, 0}, 2));
    fade->setSortingLayerName("Default");  // same layer and order: the later root draws on top
    draw();
    EXPECT_TRUE(Near(at(500, 500), Px{255, 0, 0}, 2));
    fade->setSortingOrder(-1);
    draw();
    EXPECT_TRUE(Near(at(500, 500), Px{0, 255, 0}, 2));
    // A nested canvas overriding sorting lifts its subtree over everything.
    GameObject* popup = rectAt(root(), "popup", {500, 500}, {50, 50});
    popup->AddComponent<Canvas>()->setOverrideSorting(true);
    popup->GetComponent<Canvas>()->setSortingLayerName("UI");
    box(popup, "popupBox", {500, 500}, {50, 50}, {0, 0, 1, 1});
    box(root(), "late", {500, 500}, {100, 100}, {1, 1, 1, 1});  // after the popup in the tree
    draw();
    EXPECT_TRUE(Near(at(500, 500), Px{0, 0, 255}, 2));
    // Outside the popup's 475 to 525 but inside the late box, which shows that only the popup's
    // subtree was lifted.
    EXPECT_TRUE(Near(at(540, 540), Px{255, 255, 255}, 2));
    SortingLayers::Set({"Default"});
}

TEST_F(UIDrawTest, DisabledButtonDrawsInItsDisabledColour) {
    auto* img = box(root(), "ok", {500, 500}, {200, 100}, {1, 1, 1, 1});
    auto* b = img->gameObject()->AddComponent<Button>();
    b->disabledColor = {0.5f, 0.5f, 0.5f, 1};
    // With no fade the button is in its disabled colour on the one frame drawn, not somewhere on
    // the way to it.
    b->fadeDuration = 0;
    b->setInteractable(false);
    draw();
    EXPECT_TRUE(Near(at(500, 500), Px{128, 128, 128}, 3));
    img->setGreyscale(true);
    img->setColor({1, 0, 0, 1});
    b->setInteractable(true);
    draw();
    const Px p = at(500, 500);
    // Equal channels show that the red has turned grey. Its brightness depends on how the channels
    // are weighted, so it only has to be clearly above black.
    EXPECT_GT(p.r, 20);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
}

TEST_F(UIDrawTest, SlicedImageKeepsItsCorners) {
    // 6x6 sprite: red 2x2 corners, green elsewhere; two-pixel borders.
    std::vector<uint8_t> px(36 * 4, 255);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The pattern is the same mirrored or upside down, so the test does not depend on the
            // order of the pixel rows.
            const bool corner = (x < 2 || x >= 4) && (y < 2 || y >= 4);
            uint8_t* p = &px[(y * 6 + x) * 4];
            p[0] = corner ? 255 : 0;
            p[1] = corner ? 0 : 255;
            p[2] = 0;
        }
    auto sprite = SpriteCache::FromPixels("ui-sliced-test", 6, 6, px);
    for (float& b : sprite->border) b = 2;
    sprite->pixelsPerUnit = 20;  // a sprite pixel covers 5 canvas pixels: 10 px corners
    auto* img = box(root(), "frame", {500, 500}, {300, 200}, {1, 1, 1, 1});  // 350..650, 400..600
    img->setSprite(sprite);
    img->setType(ImageType::Sliced);
    draw();
    // Stretched as a whole, the 6 px sprite would have corners 100 px wide and x = 365 would be
    // red. Sliced, the corner ends at 360 and that point is green.
    EXPECT_TRUE(Near(at(355, 405), Px{255, 0, 0}, 40));
    EXPECT_TRUE(Near(at(645, 595), Px{255, 0, 0}, 40));
    EXPECT_TRUE(Near(at(500, 500), Px{0, 255, 0}, 40));
    EXPECT_TRUE(Near(at(365, 405), Px{0, 255, 0}, 40));  // edge, stretched
    // Its hit area follows the sprite's alpha through the slices: clear corners miss.
    for (int i = 0; i < 36; ++i) px[i * 4 + 3] = px[i * 4] == 255 ? 0 : 255;
    img->setSprite(SpriteCache::FromPixels("ui-sliced-test", 6, 6, px));
    // The border and scale belong to the sprite, so they are set on the one just made from the new
    // pixels too.
    for (float& b : img->sprite()->border) b = 2;
    img->sprite()->pixelsPerUnit = 20;
    img->setAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_FALSE(img->HitTest({355, 405}));
    EXPECT_TRUE(img->HitTest({365, 405}));
    EXPECT_TRUE(img->HitTest({500, 500}));
    EXPECT_FALSE(img->HitTest({645, 595}));
}

TEST_F(UIDrawTest, RawImageRepeatsAndScrollsThroughItsWindow) {
    // Left half red, right half blue, in a rect x 100..500.
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) px.insert(px.end(), {uint8_t(x < 32 ? 255 : 0), 0, uint8_t(x < 32 ? 0 : 255), 255});
    auto* raw = rectAt(root(), "scroller", {300, 300}, {400, 100})->AddComponent<RawImage>();
    raw->setTexture(SpriteCache::FromPixels("ui-raw-halves", 64, 4, px));
    // The four points are the middles of the quarters of the rect, at 1/8, 3/8, 5/8 and 7/8 of its
    // width. The picture is sampled at uv.x + share * uv.w, wrapped into 0..1. For an offset of
    // -0.25 the first point is -0.25 + 0.125 = -0.125, which wraps to 0.875, in the blue half.
    struct Case {
        Rect uv;
        Px at150, at250, at350, at450;
    };
    const Px red{255, 0, 0}, blue{0, 0, 255};
    const Case cases[] = {
        {{0, 0, 1, 1}, red, red, blue, blue},
        {{0.5f, 0, 1, 1}, blue, blue, red, red},   // offset half a picture: the halves swap
        {{0, 0, 2, 1}, red, blue, red, blue},      // two repeats across
        {{-0.25f, 3, 1, 1}, blue, red, red, blue},  // negative and whole offsets wrap too
    };
    for (const Case& c : cases) {
        raw->setUvRect(c.uv);
        draw();
        EXPECT_TRUE(Near(at(150, 300), c.at150, 40)) << c.uv.x << "," << c.uv.w;
        EXPECT_TRUE(Near(at(250, 300), c.at250, 40)) << c.uv.x << "," << c.uv.w;
        EXPECT_TRUE(Near(at(350, 300), c.at350, 40)) << c.uv.x << "," << c.uv.w;
        EXPECT_TRUE(Near(at(450, 300), c.at450, 40)) << c.uv.x << "," << c.uv.w;
    }
    // A scroll is a change in the frame it happens; a frame without one is not, and the offset
    // stays in 0..1 however far it goes.
    EXPECT_FALSE(raw->ChangedThisFrame());
    raw->Scroll({0, 0.35f});
    EXPECT_TRUE(raw->ChangedThisFrame());
    // The scroll makes the next frame due at once, so the change gets shown without waiting for
    // other work.
    EXPECT_EQ(engine.SecondsUntilDue(), 0);
    frame();
    EXPECT_FALSE(raw->ChangedThisFrame());
    // The steps add up to 350 picture heights, so the offset has to be wrapped along the way.
    for (int i = 0; i < 1000; ++i) raw->Scroll({0, 0.35f});
    EXPECT_GE(raw->uvRect().y, 0.f);
    EXPECT_LT(raw->uvRect().y, 1.f);
}

// A label keeps what it looked up for its last draw: changed after a draw it must look exactly
// like a new label made with the change.
struct LabelChangeCase {
    // A plain function pointer, so the cases cannot capture anything and must work through the
    // label they are given.
    const char* name;
    void (*change)(Label&);
};

// Builds the same label each time it is called. The holder around it lets a case scale the label
// from outside, and destroying the holder removes both.
struct LabelRedraw : UIDrawTest, ::testing::WithParamInterface<LabelChangeCase> {
    Label* makeLabel() {
        GameObject* holder = rectAt(root(), "holder", {540, 960}, {600, 300});
        auto* l = rectAt(holder, "text", {540, 960}, {600, 300})->AddComponent<Label>();
        l->setText("Wxy 12");
        l->setFontSize(70);
        l->setColor({1, 1, 0, 1});
        l->setAlignment(TextAnchor::MiddleCenter);
        return l;
    }
};

TEST_P(LabelRedraw, AChangeAfterADrawLooksLikeANewLabelWithIt) {
    Label* before = makeLabel();
    draw();
    // If nothing were visible, comparing two blank screens at the end would pass for every case.
    ASSERT_GT(count({240, 810, 600, 300}, Px{255, 255, 0}), 500) << "the label is on screen";
    GetParam().change(*before);
    Renderer::Get()->invalidate();  // whole frames: only the label decides the pixels
    draw();
    // A copy, because the next draw() overwrites pixels.
    const std::vector<uint8_t> changed = pixels;
    // The old label has to be gone before the new one is drawn, or the second picture would show
    // both.
    GameObject::Destroy(before->gameObject()->parent());
    frame();
    // Changed before its first draw, so this label has nothing kept from an earlier look.
    GetParam().change(*makeLabel());
    Renderer::Get()->invalidate();
    draw();
    // Byte for byte with no tolerance: even a slight shift from a reused lookup counts as a
    // failure.
    EXPECT_TRUE(changed == pixels);
}

// The scale cases change the holder and the atlas case only the shared glyph atlas, so for these
// the label must notice a change that none of its own setters reported.
const LabelChangeCase kLabelChanges[] = {
    {"text", [](Label& l) { l.setText("Wxy 34"); }},
    {"font_size", [](Label& l) { l.setFontSize(90); }},
    {"colour", [](Label& l) { l.setColor({0.2f, 0.6f, 1, 1}); }},
    {"outline", [](Label& l) { l.setOutline(Color{1, 0, 0, 1}), l.setOutlineWidth(3); }},
    {"rect", [](Label& l) { l.transform().setSizeDelta({300, 300}); }},
    {"scaled", [](Label& l) { l.transform().parent()->setLocalScale({1.6f, 1.6f, 1}); }},
    {"scaled_within_one_raster_size", [](Label& l) { l.transform().parent()->setLocalScale({1.004f, 1.004f, 1}); }},
    {"atlas_cleared", [](Label&) { GlyphAtlas::Get().clear(); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, LabelRedraw, ::testing::ValuesIn(kLabelChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
