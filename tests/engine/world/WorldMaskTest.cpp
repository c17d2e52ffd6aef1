// Sprite masks: rectangles (clip rects when axis-aligned), turned rectangles and sprite shapes,
// several masks, outside visibility and custom sorting ranges.
#include <functional>

#include "WorldTestUtil.h"
#include "engine/world/SpriteMask.h"

using namespace engine;
using engine::test::kBlackPx;
using engine::test::kWhitePx;
using engine::test::WorldPixel;

// Each test puts masks beside a white 4x4 sprite, sets how that sprite reacts to them, draws a
// frame and reads pixels back at chosen world points. A white pixel means the sprite was drawn
// there, and a black one means the clear colour stayed. The mask builders only create objects in
// the scene; the link to the sprite is made by the renderer during the tick. Hence frame() has to
// run after a change and before the next at().
class WorldMask : public engine::test::WorldFixture {
public:  // the case table's lambdas build masks through a base reference
    SpriteMask* rectMask(Vec2 pos, float degrees = 0) {
        GameObject* o = GameObject::Create("Mask");
        o->transform().setLocalPosition({pos, 0});
        o->transform().setLocalRotationZ(degrees);
        return o->AddComponent<SpriteMask>();
    }
    // A disc of diameter one unit.
    SpriteMask* discMask(Vec2 pos) {
        // Reuses the rectangle's object; once the sprite is set, its opaque pixels decide the
        // shape instead of the rectangle.
        SpriteMask* m = rectMask(pos);
        m->sprite = test::paintedSprite("world-disc", 64, 64, 64, [](int x, int y) {
            // Distances are taken from pixel centres, so column 0 lies at -31.5 and the disc is
            // symmetric in the 64 pixel square.
            float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            return dx * dx + dy * dy <= 32 * 32 ? Color::white() : Color::clear();
        });
        return m;
    }
};

TEST_F(WorldMask, MaskedSpritesShowInsideOrOutsideTheShapes) {
    struct Case {
        const char* what;
        std::function<void(WorldMask&)> masks;
        SpriteMaskInteraction interaction;
        std::vector<Vec2> shown, hidden;
    };
    // A default mask is one unit wide, so at (1, 0) it covers x from 0.5 to 1.5. Turned by 45
    // degrees it reaches about 0.707 along the axis, which takes in (1.6, 0) but loses the corner
    // point (1.45, 0.45). For the disc, (-0.6, 0.4) is 0.57 from the centre: outside the circle,
    // yet inside its square picture.
    const Case cases[] = {
        {"rectangle, inside", [](WorldMask& t) { t.rectMask({1, 0}); }, SpriteMaskInteraction::VisibleInsideMask,
         {{1, 0}, {1.45f, 0.45f}}, {{0.4f, 0}, {-1, 0}, {1, 0.6f}}},
        {"rectangle, outside", [](WorldMask& t) { t.rectMask({1, 0}); }, SpriteMaskInteraction::VisibleOutsideMask,
         {{0.4f, 0}, {-1, 0}, {1, 0.6f}, {1, -1.5f}, {1.8f, 0}}, {{1, 0}, {1.45f, 0.45f}}},
        {"turned rectangle", [](WorldMask& t) { t.rectMask({1, 0}, 45); }, SpriteMaskInteraction::VisibleInsideMask,
         {{1, 0}, {1.6f, 0}}, {{1.45f, 0.45f}}},
        {"sprite shape", [](WorldMask& t) { t.discMask({-1, 0}); }, SpriteMaskInteraction::VisibleInsideMask,
         {{-1, 0}, {-1.4f, 0}}, {{-0.6f, 0.4f}, {1, 0}}},
        {"sprite shape, outside", [](WorldMask& t) { t.discMask({-1, 0}); },
         SpriteMaskInteraction::VisibleOutsideMask, {{-0.6f, 0.4f}, {1, 0}}, {{-1, 0}}},
        {"two masks together", [](WorldMask& t) { t.rectMask({1, 0}); t.discMask({-1, 0}); },
         SpriteMaskInteraction::VisibleInsideMask, {{1, 0}, {-1, 0}}, {{0, 0}, {-0.6f, 0.4f}, {1, 0.6f}}},
        {"no mask at all, inside", [](WorldMask&) {}, SpriteMaskInteraction::VisibleInsideMask, {}, {{0, 0}}},
        {"no mask at all, outside", [](WorldMask&) {}, SpriteMaskInteraction::VisibleOutsideMask, {{0, 0}}, {}},
        {"unmasked sprite ignores masks", [](WorldMask& t) { t.rectMask({1, 0}); }, SpriteMaskInteraction::None,
         {{0, 0}, {1, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* scene = GameObject::Create("Scene");
        SpriteRenderer* sr = square("Big", Color::white(), {0, 0}, {4, 4});
        sr->gameObject()->SetParent(scene);
        sr->maskInteraction = c.interaction;
        c.masks(*this);
        // The builders create masks at the root. Moving them under the scene lets one Destroy
        // remove them too; a mask left behind would also shape the next case's picture.
        for (SpriteMask* m : SpriteMask::All())
            if (m->gameObject()->parent() != scene) m->gameObject()->SetParent(scene);
        frame();
        for (Vec2 p : c.shown) EXPECT_EQ(at(p), kWhitePx) << p.x << "," << p.y;
        for (Vec2 p : c.hidden) EXPECT_EQ(at(p), kBlackPx) << p.x << "," << p.y;
        GameObject::Destroy(scene);
        engine.Tick(0);  // frees the scene before the next case
    }
}

TEST_F(WorldMask, CustomRangeLimitsWhichRenderersAMaskAffects) {
    SpriteMask* m = rectMask({0, 0});
    m->size = {2, 2};
    m->customRange = true;
    m->backSortingOrder = 0;   // exclusive
    m->frontSortingOrder = 5;  // inclusive
    SpriteRenderer* sr = square("Big", Color::white(), {0, 0}, {4, 4});
    sr->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    struct Case {
        const char* layer;
        int order;
        bool masked;  // otherwise no mask applies and an inside-only sprite is not drawn
    };
    // Layer is compared before order, so orders 1 and 3 fall outside the range once the sprite is
    // in another layer.
    for (Case c : {Case{"Default", 0, false}, Case{"Default", 1, true}, Case{"Default", 5, true},
                   Case{"Default", 6, false}, Case{"Game", 1, false}, Case{"Background", 3, false}}) {
        sr->sortingLayerName = c.layer;
        sr->sortingOrder = c.order;
        frame();
        SCOPED_TRACE(std::string(c.layer) + " " + std::to_string(c.order));
        EXPECT_EQ(at({0, 0}), c.masked ? kWhitePx : kBlackPx);
        // Black in every case: the point is either beyond the mask's one unit half-width or the
        // sprite is not drawn at all.
        EXPECT_EQ(at({1.5f, 0}), kBlackPx);
    }
    m->frontSortingLayer = "Game";  // the range can span layers
    sr->sortingLayerName = "Game";
    // Still in range despite the low order: the Game layer comes after the back bound in Default,
    // and -100 is below the front bound of 5.
    sr->sortingOrder = -100;
    frame();
    EXPECT_EQ(at({0, 0}), kWhitePx);
}

TEST_F(WorldMask, MaskedPictureFollowsItsMaskWhenMoved) {
    SpriteMask* m = discMask({0, 0});
    SpriteRenderer* sr = square("Big", Color::white(), {0, 0}, {4, 4});
    sr->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    frame();
    EXPECT_EQ(at({0, 0}), kWhitePx);
    // Only the mask moves; the sprite and its settings stay as they were. The old centre is now
    // 1.41 units from the disc's, well past its radius of 0.5.
    m->transform().setLocalPosition({1, 1, 0});
    frame();
    EXPECT_EQ(at({0, 0}), kBlackPx);
    EXPECT_EQ(at({1, 1}), kWhitePx);
}
