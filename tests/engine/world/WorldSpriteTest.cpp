// Sprite renderers: draw order, placement under the transform chain, flips and the sliced and
// tiled modes, read back from a headless frame.
#include <functional>

#include "WorldTestUtil.h"

using namespace engine;
using engine::test::kBlackPx;
using engine::test::kBluePx;
using engine::test::kGreenPx;
using engine::test::kRedPx;
using engine::test::WorldFixture;
using engine::test::WorldPixel;

using WorldSorting = WorldFixture;

// Sprites are set up in a small scene, and the result is checked in one of two ways: by drawing a
// frame and reading pixels at world points, or by asking for the sorted list, corners and bounds
// without drawing. Pixels come from the last frame drawn, so every change needs a new frame()
// before at(). Probe points are chosen on either side of an edge, so that a wrong turn, flip,
// border or tile size changes the colour found.
TEST_F(WorldSorting, LayerThenOrderThenDepthThenHierarchyDecideWhatIsOnTop) {
    GameObject* group = GameObject::Create("Group");
    SpriteRenderer* red = square("Red", Color(1, 0, 0), {0, 0}, {2, 2}, group);
    SpriteRenderer* green = square("Green", Color(0, 1, 0), {0, 0}, {2, 2}, group);
    SpriteRenderer* blue = square("Blue", Color(0, 0, 1), {0, 0}, {2, 2}, group);
    struct Step {
        const char* what;
        std::function<void()> change;
        WorldPixel top;
    };
    // The steps build on each other and must stay in this order. For instance, blue is still in
    // Background with order 99 at the end, and shows only once red and green are both gone.
    const Step steps[] = {
        {"same sorting: the last sibling", [] {}, kBluePx},
        {"sibling moved first", [&] { blue->gameObject()->SetAsFirstSibling(); }, kGreenPx},
        {"higher order beats hierarchy", [&] { red->sortingOrder = 1; }, kRedPx},
        {"later layer beats a higher order", [&] { blue->sortingLayerName = "Game"; blue->sortingOrder = -50; }, kBluePx},
        {"earlier layer loses", [&] { blue->sortingLayerName = "Background"; blue->sortingOrder = 99; }, kRedPx},
        {"unknown layer sorts as Default", [&] { green->sortingLayerName = "Nope"; green->sortingOrder = 2; }, kGreenPx},
        {"nearer z wins a tie", [&] {
             // Puts red level with green's order of 2 in the same layer, so that depth decides; by
             // the tree alone green, the later sibling, would win.
             red->sortingOrder = 2;
             green->transform().setLocalPosition({0, 0, 1});
         }, kRedPx},
        {"disabled renderers are skipped", [&] { red->setEnabled(false); }, kGreenPx},
        {"inactive objects are skipped", [&] { green->gameObject()->SetActive(false); }, kBluePx},
    };
    for (const Step& s : steps) {
        s.change();
        frame();
        EXPECT_EQ(at({0, 0}), s.top) << s.what;
    }
}

TEST_F(WorldSorting, SortedListFollowsTheTreeAcrossParents) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // Created in the reverse of the expected order, so a list that follows creation instead of the
    // tree fails.
    SpriteRenderer* inB = square("InB", Color::white(), {0, 0}, {1, 1}, b);
    SpriteRenderer* inA = square("InA", Color::white(), {0, 0}, {1, 1}, a);
    SpriteRenderer* deepA = square("DeepA", Color::white(), {0, 0}, {1, 1}, inA->gameObject());
    std::vector<WorldDrawable*> out;
    WorldRenderer::Sorted(out);
    // Depth first, with a parent before its child. Entries further back in the list are drawn over
    // earlier ones.
    EXPECT_EQ(out, (std::vector<WorldDrawable*>{inA, deepA, inB}));
    b->SetAsFirstSibling();
    WorldRenderer::Sorted(out);
    EXPECT_EQ(out, (std::vector<WorldDrawable*>{inB, inA, deepA}));
}

using WorldSprite = WorldFixture;

TEST_F(WorldSprite, CornersAndBoundsFollowRotationScaleAndFlip) {
    auto s = test::paintedSprite("world-rect", 100, 50, 100, [](int, int) { return Color::white(); });
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().setLocalPosition({1, 2, 0});
    parent->transform().setLocalRotationZ(90);
    GameObject* o = GameObject::Create("Sprite", parent);
    o->transform().setLocalScale({2, 1, 1});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = s;

    // The sprite is 1 x 0.5 units, and 2 x 0.5 after its own scale. Its bottom-left (-1, -0.25)
    // turns by 90 degrees to (0.25, -1), and the parent's offset makes it (1.25, 1).
    const Vec2 expected[4] = {{1.25f, 1}, {0.75f, 1}, {0.75f, 3}, {1.25f, 3}};  // BL TL TR BR
    Vec2 c[4];
    sr->worldCorners(c);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 1e-4f) << i;
    }
    // The upright box around the four corners, so the turned sprite is narrow and tall.
    Rect b = sr->bounds();
    EXPECT_NEAR(b.x, 0.75f, 1e-4f);
    EXPECT_NEAR(b.y, 1, 1e-4f);
    EXPECT_NEAR(b.w, 0.5f, 1e-4f);
    EXPECT_NEAR(b.h, 2, 1e-4f);

    sr->flipX = true;  // mirrored about the object's origin: left and right swap
    sr->worldCorners(c);
    EXPECT_NEAR(c[0].x, expected[3].x, 1e-4f);
    EXPECT_NEAR(c[0].y, expected[3].y, 1e-4f);
    // The box stays the same only because the pivot is central; about any other pivot a flip would
    // move the picture.
    EXPECT_EQ(sr->bounds(), b);

    // The renderer shares this sprite, so the change reaches it without assigning the sprite
    // again. The top-right corner is now (2, 0.5) locally, which turns to (-0.5, 2) and lands at
    // (0.5, 4).
    s->pivot = {0, 0};  // pivot at the bottom-left: the sprite grows from the object's origin
    sr->flipX = false;
    sr->worldCorners(c);
    EXPECT_NEAR(c[0].x, 1, 1e-4f);
    EXPECT_NEAR(c[0].y, 2, 1e-4f);
    EXPECT_NEAR(c[2].x, 0.5f, 1e-4f);
    EXPECT_NEAR(c[2].y, 4, 1e-4f);
}

TEST_F(WorldSprite, DrawnPictureTurnsCounterClockwiseAndFlips) {
    // Left half red, right half blue; one unit wide.
    auto s = test::paintedSprite("world-halves", 16, 16, 16,
                                 [](int x, int) { return x < 8 ? Color(1, 0, 0) : Color(0, 0, 1); });
    GameObject* o = GameObject::Create("Halves");
    o->transform().setLocalScale({2, 2, 1});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = s;
    struct Case {
        float degrees;
        bool flipX, flipY;
        Vec2 redAt, blueAt;
    };
    // A turn of 90 degrees takes the red half from (-0.5, 0) to (0, -0.5). The vertical flip
    // leaves left and right alone, so its probe points equal those of the plain case.
    for (Case c : {Case{0, false, false, {-0.5f, 0}, {0.5f, 0}}, Case{90, false, false, {0, -0.5f}, {0, 0.5f}},
                   Case{0, true, false, {0.5f, 0}, {-0.5f, 0}}, Case{-90, false, false, {0, 0.5f}, {0, -0.5f}},
                   Case{0, false, true, {-0.5f, 0}, {0.5f, 0}}}) {
        o->transform().setLocalRotationZ(c.degrees);
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        frame();
        SCOPED_TRACE(std::to_string(c.degrees) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
        EXPECT_EQ(at(c.redAt), kRedPx);
        EXPECT_EQ(at(c.blueAt), kBluePx);
        EXPECT_EQ(at({1.2f, 1.2f}), kBlackPx);
    }
    sr->color = Color(0, 1, 1);  // the tint multiplies: red goes black, blue stays
    o->transform().setLocalRotationZ(0);
    sr->flipX = sr->flipY = false;
    frame();
    // Black is also the clear colour, so the blue check that follows is what shows the sprite was
    // drawn.
    EXPECT_EQ(at({-0.5f, 0}), kBlackPx);
    EXPECT_EQ(at({0.5f, 0}), kBluePx);
}

TEST_F(WorldSprite, SlicedKeepsBorderWorldSizeAndTiledRepeatsWholeSprites) {
    // 16 px frame at 16 px per unit: a red 4 px (0.25 unit) border around a green centre.
    auto framed = test::paintedSprite("world-frame", 16, 16, 16, [](int x, int y) {
        bool edge = x < 4 || x >= 12 || y < 4 || y >= 12;
        return edge ? Color(1, 0, 0) : Color(0, 1, 0);
    });
    // Borders are in sprite pixels: 4 at 16 pixels per unit make 0.25 units on each side.
    for (float& b : framed->border) b = 4;
    GameObject* so = GameObject::Create("Sliced");
    so->transform().setLocalPosition({0, 2, 0});
    auto* sliced = so->AddComponent<SpriteRenderer>();
    sliced->sprite = framed;
    sliced->drawMode = SpriteDrawMode::Sliced;
    // Covers x from -2 to 2 and y from 1 to 3. If the picture were simply stretched, the left
    // border would be a quarter of the width, one unit, and (-1.65, 2) would be red.
    sliced->size = {4, 2};

    auto halves = test::paintedSprite("world-halves2", 16, 16, 32,  // half a unit per tile
                                      [](int x, int) { return x < 8 ? Color(1, 0, 0) : Color(0, 0, 1); });
    GameObject* to = GameObject::Create("Tiled");
    to->transform().setLocalPosition({-1, -2, 0});
    auto* tiled = to->AddComponent<SpriteRenderer>();
    tiled->sprite = halves;
    tiled->drawMode = SpriteDrawMode::Tiled;
    tiled->size = {1.25f, 0.5f};
    // Puts the left edge on the object's x of -1, so the offsets probed below count from the start
    // of the first tile.
    halves->pivot = {0, 0.5f};
    frame();

    EXPECT_EQ(at({-1.9f, 2}), kRedPx);   // inside the 0.25 left border
    EXPECT_EQ(at({-1.65f, 2}), kGreenPx);
    EXPECT_EQ(at({0, 2.9f}), kRedPx);
    EXPECT_EQ(at({0, 2.65f}), kGreenPx);
    EXPECT_EQ(sliced->bounds(), (Rect{-2, 1, 4, 2}));

    // Tiles of 0.5: red-blue, red-blue, then a quarter tile cut to its red half.
    const float xs[] = {0.1f, 0.4f, 0.6f, 0.9f, 1.1f, 1.4f};
    // The offset 1.1 is 0.1 into the third tile, hence red; 1.4 lies past the width of 1.25, where
    // nothing is drawn.
    const WorldPixel want[] = {kRedPx, kBluePx, kRedPx, kBluePx, kRedPx, kBlackPx};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(at({-1 + xs[i], -2}), want[i]) << xs[i];

    so->transform().setLocalScale({0.5f, 0.5f, 1});  // the border scales with the object
    frame();
    // The left edge is now at -1 and the border 0.125 wide, ending at -0.875. With an unscaled
    // border of 0.25, the point at -0.8 would still be red.
    EXPECT_EQ(at({-0.9f, 2}), kRedPx);
    EXPECT_EQ(at({-0.8f, 2}), kGreenPx);
}
