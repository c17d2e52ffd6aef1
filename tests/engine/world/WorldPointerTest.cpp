// Pointer input on world objects: screen to world through the camera at several window and
// camera sizes, hit shapes, which of several overlapping objects is hit, the UI above the world,
// and the touch rules (release to the pressed object, no click after a drag or a second finger).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestUtil.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/world/WorldHitShape.h"

using namespace engine;

namespace {
// Simulated pointer and touch input is driven through the engine, and what reaches the world
// objects is compared with an expected list of events. A test names world points; the fixture
// turns them into screen points, queues them as input and ticks, and the event system then calls
// the handlers of the recorder on the object that was hit. All recorders append to this one log,
// so the order of events between different objects is checked too. Reading the log also empties
// it, so each expectation covers just the events since the last read. Other tests skip the events
// and ask the hit shapes, the raycaster or the camera directly.
std::vector<std::string> g_log;

// Writes one "object.event" entry per call, except for drag moves, which are summed so that the
// log does not depend on how many moves a drag is split into.
class WorldRecorder : public Behaviour<WorldRecorder>,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override {
        log("down");
        pressWorld = e.worldPressPosition;
    }
    void OnPointerUp(PointerEventData&) override { log("up"); }
    void OnPointerClick(PointerEventData&) override { log("click"); }
    void OnPointerEnter(PointerEventData&) override { log("enter"); }
    void OnPointerExit(PointerEventData&) override { log("exit"); }
    void OnBeginDrag(PointerEventData&) override { log("begin"); }
    // The sum of the deltas should equal the whole way from press to release, including the part
    // travelled before the drag began.
    void OnDrag(PointerEventData& e) override { dragged += e.worldDelta; }
    void OnEndDrag(PointerEventData& e) override {
        log("end");
        lastWorld = e.worldPosition;
    }
    void log(const char* what) { g_log.push_back(gameObject()->name() + "." + what); }
    Vec2 pressWorld, lastWorld, dragged;
};

using Log = std::vector<std::string>;

void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// Headless 1080x1920, the world pass, the event system and a main camera (size 5 at the origin:
// 192 logical pixels per world unit, the screen centre at (540, 960)).
struct WorldPointerTest : test::WorldFixture {
    // The base class comes first because it creates the renderer and the camera. Input and the log
    // are global, so both are reset here to keep a press or an entry of an earlier test out of
    // this one.
    void SetUp() override {
        WorldFixture::SetUp();
        Input::Reset();
        UISystem::Install(engine);
        g_log.clear();
    }
    void TearDown() override {
        Input::Reset();
        WorldFixture::TearDown();
    }
    // With the fixture's camera, world (1, 0) becomes (732, 960). The camera is read on each call,
    // so the result follows any change to it.
    Vec2 screen(Vec2 world) const { return camera->WorldToScreenPoint({world, 0}); }
    WorldHitShape* shape(SpriteRenderer* sr, HitShapeKind kind = HitShapeKind::Rect) {
        auto* s = sr->gameObject()->AddComponent<WorldHitShape>();
        s->kind = kind;
        return s;
    }
    // The recorder alone would receive nothing: the raycast finds objects by their hit shape.
    WorldRecorder* recorded(SpriteRenderer* sr) {
        shape(sr);
        return sr->gameObject()->AddComponent<WorldRecorder>();
    }
    // Input has to be queued before this call. NewFrame comes last, so that the engine still sees
    // this frame's presses and releases while it ticks.
    void tick() {
        engine.Tick(1.f / 60.f);
        Input::NewFrame();
    }
    void press(Vec2 world) { Input::PointerDown(screen(world)), tick(); }
    void move(Vec2 world) { Input::PointerMove(screen(world)), tick(); }
    void release(Vec2 world) { Input::PointerUp(screen(world)), tick(); }
    // Asks the event system directly, without a tick or any logged event. An empty name means that
    // nothing was hit.
    std::string hitName(Vec2 world) {
        GameObject* o = EventSystem::current()->RaycastObject(screen(world));
        return o ? o->name() : "";
    }
    Log take() { return std::exchange(g_log, {}); }
};
}  // namespace

TEST(WorldPointer, ScreenToWorldFollowsTheWindowAndTheCameraSize) {
    struct Case {
        int w, h;
        float orthoSize;
    };
    ASSERT_TRUE(Renderer::InitHeadless(1080, 1920));
    {
        // The inner scope destroys the engine and its objects before the renderer is shut down.
        Engine engine;
        GameObject* o = GameObject::Create("Camera");
        // Off the origin, so that a conversion which ignores the camera's position fails the
        // checks below.
        o->transform().setPosition({-1, 2, -10});
        Camera* cam = o->AddComponent<Camera>();
        for (Case c : {Case{1080, 1920, 5}, Case{1080, 2400, 5}, Case{1536, 2048, 3}, Case{1920, 1080, 8},
                       Case{500, 500, 0.5f}}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " size " + std::to_string(c.orthoSize));
            Renderer::Get()->onResize(c.w, c.h);  // what a window size change does
            cam->orthographicSize = c.orthoSize;
            // Read after the resize, since the camera converts from logical pixels, which need not
            // match the window's w and h.
            const Vec2 ui = Renderer::Get()->logicalSize();
            // For 1080x2400 at size 5 the view is 10 units high and 10 * 1080 / 2400 = 4.5 wide,
            // so it runs from (-3.25, -3) to (1.25, 7).
            const Rect vis = cam->visibleWorldRect();
            EXPECT_NEAR(vis.h, 2 * c.orthoSize, 1e-4f);
            EXPECT_NEAR(vis.w / vis.h, float(c.w) / c.h, 1e-3f);
            // The screen's corners are the visible rectangle's, y up in both.
            expectNear(cam->ScreenToWorldPoint({0, 0}).xy(), vis.min(), 1e-3f);
            expectNear(cam->ScreenToWorldPoint(ui).xy(), vis.max(), 1e-3f);
            expectNear(cam->ScreenToWorldPoint(ui / 2).xy(), {-1, 2}, 1e-4f);
            // There and back again, for the view's centre and for a point off both axes, where
            // swapped or mirrored axes would show.
            for (Vec3 w : {Vec3{-1, 2}, Vec3{vis.x + vis.w * 0.25f, vis.y + vis.h * 0.9f}})
                expectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)).xy(), w.xy(), 1e-3f);
        }
    }
    Renderer::Shutdown();
}

TEST_F(WorldPointerTest, HitShapesTakeThePointerOnlyInsideTheirOutline) {
    // A 4x4 sprite at 4 pixels per unit: opaque left half, alpha 0.5 in the third column,
    // clear in the last one. Shown 2 units wide, rotated a quarter turn and flipped.
    auto picture = test::paintedSprite("hit-alpha", 4, 4, 4, [](int x, int) {
        return Color(1, 1, 1, x < 2 ? 1.f : x == 2 ? 0.5f : 0.f);
    });
    struct Case {
        const char* what;
        HitShapeKind kind;
        Vec2 local;  // probe point in the object's local space
        bool hit;
    };
    const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // concave
    for (Case c : {
             // The rectangle is 2x1, so its half extents are 1 and 0.5. For the circle of radius
             // 1, (0.5, 0.5) is 0.71 away and (0.75, 0.75) is 1.06 away. The notch point lies
             // inside the polygon's bounding box but outside its outline. For the picture, x = 0.1
             // maps to (0.1 + 0.5) * 4 = 2.4, the half transparent third column, and x = 0.4 maps
             // to 3.6, the clear last one.
             Case{"rect inside", HitShapeKind::Rect, {0.9f, -0.4f}, true},
             Case{"rect outside", HitShapeKind::Rect, {1.1f, 0}, false},
             Case{"circle inside", HitShapeKind::Circle, {0.5f, 0.5f}, true},
             Case{"circle corner", HitShapeKind::Circle, {0.75f, 0.75f}, false},
             Case{"polygon arm", HitShapeKind::Polygon, {1.5f, 0.5f}, true},
             Case{"polygon notch", HitShapeKind::Polygon, {1.5f, 1.5f}, false},
             Case{"opaque pixel", HitShapeKind::SpriteAlpha, {-0.4f, 0}, true},
             Case{"half alpha over the cut-off", HitShapeKind::SpriteAlpha, {0.1f, 0.3f}, true},
             Case{"clear pixel", HitShapeKind::SpriteAlpha, {0.4f, 0}, false},
             Case{"beyond the sprite", HitShapeKind::SpriteAlpha, {-0.6f, 0}, false},
         }) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("Parent");
        parent->transform().setPosition({3, -2, 0});
        parent->transform().setLocalScale({2, 2, 1});
        parent->transform().setLocalRotationZ(90);
        GameObject* o = GameObject::Create("Shape", parent);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = picture;  // 1x1 local units
        auto* s = o->AddComponent<WorldHitShape>();
        // The fields of every kind are filled in each time; the kind alone selects which of them
        // count.
        s->kind = c.kind;
        s->size = {2, 1};
        s->radius = 1;
        s->points = lShape;
        s->alphaCutoff = 0.4f;
        // Probes are given in local space and pass through the parent's scale, turn and offset:
        // (0.9, -0.4) becomes (1.8, -0.8), then (0.8, 1.8), then world (3.8, -0.2).
        const Vec2 world = o->transform().localToWorld().apply(c.local);
        EXPECT_EQ(s->ContainsWorldPoint(world), c.hit);
        // The same answer has to come out of the full path from screen point to event system, not
        // just from the shape itself.
        EXPECT_EQ(hitName(world), c.hit ? "Shape" : "");
        GameObject::Destroy(parent);
    }
}

TEST_F(WorldPointerTest, SpriteAlphaRespectsTheCutoffAndTheFlip) {
    auto picture = test::paintedSprite("hit-half", 2, 1, 2, [](int x, int) { return Color(1, 1, 1, x == 0 ? 0.5f : 0.f); });
    auto* sr = square("Half", Color::white(), {0, 0});
    sr->sprite = picture;  // 1 x 0.5 units, opaque-ish on the left
    auto* s = shape(sr, HitShapeKind::SpriteAlpha);
    // An alpha equal to the cut-off counts as a miss.
    s->alphaCutoff = 128 / 255.f;  // the stored alpha: only above the cut-off hits
    EXPECT_FALSE(s->ContainsWorldPoint({-0.25f, 0}));
    s->alphaCutoff = 0.49f;
    EXPECT_TRUE(s->ContainsWorldPoint({-0.25f, 0}));
    EXPECT_FALSE(s->ContainsWorldPoint({0.25f, 0}));
    // The hit test has to mirror its lookup just as the drawing does, or the pointer would hit the
    // empty half.
    sr->flipX = true;  // the visible half is now on the right
    EXPECT_FALSE(s->ContainsWorldPoint({-0.25f, 0}));
    EXPECT_TRUE(s->ContainsWorldPoint({0.25f, 0}));
    sr->sprite = nullptr;  // nothing drawn, nothing hit
    EXPECT_FALSE(s->ContainsWorldPoint({0.25f, 0}));
}

TEST_F(WorldPointerTest, TheTopmostObjectIsHitByLayerThenOrderThenDepthThenTree) {
    // All four overlap at the origin; each step removes the winner and expects the next one.
    auto* back = square("LaterInTree", Color::white(), {0, 0}, {2, 2});
    auto* nearer = square("Nearer", Color::white(), {0, 0}, {2, 2});
    // The camera looks from negative z, so -1 is closer to it than the others at 0.
    nearer->transform().setPosition({0, 0, -1});
    auto* ordered = square("HigherOrder", Color::white(), {0, 0}, {2, 2});
    ordered->sortingOrder = 5;
    auto* layered = square("GameLayer", Color::white(), {0, 0}, {2, 2});
    layered->sortingLayerName = "Game";
    // A low order on purpose: the later layer still has to beat HigherOrder's 5.
    layered->sortingOrder = -10;
    auto* first = square("EarlierInTree", Color::white(), {0, 0}, {2, 2});
    first->gameObject()->SetAsFirstSibling();
    for (auto* sr : {back, nearer, ordered, layered, first}) shape(sr);
    // A shape without a renderer sorts by its own fields.
    GameObject* bare = GameObject::Create("BareShape");
    auto* own = bare->AddComponent<WorldHitShape>();
    own->kind = HitShapeKind::Circle;
    // The earliest layer puts this shape last, even with an order of 100.
    own->sortingLayerName = "Background";
    own->sortingOrder = 100;

    std::vector<WorldHitShape*> all;
    WorldRaycaster::RaycastAll({0, 0}, all);
    std::vector<std::string> names;
    for (auto* s : all) names.push_back(s->gameObject()->name());
    // The list runs from topmost to lowest, and its first entry is what the event system reports.
    EXPECT_EQ(names, (Log{"GameLayer", "HigherOrder", "Nearer", "LaterInTree", "EarlierInTree", "BareShape"}));
    EXPECT_EQ(hitName({0, 0}), "GameLayer");
    layered->gameObject()->SetActive(false);
    EXPECT_EQ(hitName({0, 0}), "HigherOrder");
    EXPECT_EQ(hitName({1.5f, 0}), "");  // outside every square (the circle has radius 0.5)
}

TEST_F(WorldPointerTest, UiCanvasesLieAboveTheWorldAndABlockingOverlaySwallowsInput) {
    auto* rec = recorded(square("Piece", Color::white(), {0, 0}, {2, 2}));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->transform().place({0.5f, 0.5f}, {}, {100, 100});
    // The panel's position is in screen units, so it sits right over the piece. It reaches 50
    // pixels from the centre, about 0.26 world units, which leaves (0.8, 0) uncovered.
    panel->transform().setPosition({screen({0, 0}), 0});
    auto* img = panel->AddComponent<Image>();
    tick();

    EXPECT_EQ(hitName({0, 0}), "Panel");
    EXPECT_EQ(hitName({0.8f, 0}), "Piece");  // beside the panel
    press({0, 0});
    release({0, 0});
    EXPECT_EQ(take(), Log{});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverUI());

    img->setRaycastTarget(false);  // a picture that lets the pointer through
    press({0, 0});
    // Checked while the pointer is still down, over a panel that is in place but no longer a
    // target.
    EXPECT_FALSE(EventSystem::current()->IsPointerOverUI());
    release({0, 0});
    EXPECT_EQ(take(), (Log{"Piece.enter", "Piece.down", "Piece.up", "Piece.click"}));
    expectNear(rec->pressWorld, {0, 0}, 1e-3f);

    img->setRaycastTarget(true);  // an overlay that blocks again swallows presses and hover
    // Now the panel also covers (0.5, 0), which is 96 pixels from the centre and was free before.
    panel->transform().setSizeDelta(Canvas::ScreenSize());
    move({0.5f, 0});
    press({0.5f, 0});
    release({0.5f, 0});
    // The piece was still hovered from the click before, so it gets one exit and then nothing of
    // the press.
    EXPECT_EQ(take(), Log{"Piece.exit"});
}

TEST_F(WorldPointerTest, ReleaseAndEndDragGoToThePressedObjectWithNoClickAfterADrag) {
    auto* a = recorded(square("A", Color::white(), {-1, 0}));
    recorded(square("B", Color::white(), {1, 0}));
    press({-1, 0});
    // Moves to -0.5, 0, 0.5 and 1. Hover passes from A to B on the way, while A keeps the press
    // and the drag until the release.
    for (int i = 1; i <= 4; ++i) move({-1 + 0.5f * i, 0});
    release({1, 0});
    EXPECT_EQ(take(), (Log{"A.enter", "A.down", "A.begin", "A.exit", "B.enter", "A.up", "A.end"}));
    expectNear(a->dragged, {2, 0}, 1e-3f);
    expectNear(a->lastWorld, {1, 0}, 1e-3f);

    // A press that wanders less than the drag threshold still clicks.
    press({1, 0});
    // 0.02 units are about 4 pixels. B.enter is missing from the log below because the pointer
    // already rested on B after the drag.
    move({1.02f, 0});
    release({1.02f, 0});
    EXPECT_EQ(take(), (Log{"B.down", "B.up", "B.click"}));
}

TEST_F(WorldPointerTest, ASecondFingerDuringATouchPressCancelsTheClick) {
    recorded(square("A", Color::white(), {0, 0}));
    struct Case {
        const char* what;
        bool secondFinger;
        Log expected;
    };
    for (const Case& c : {Case{"alone", false, {"A.down", "A.up", "A.click"}},
                          Case{"with a second finger", true, {"A.down", "A.up"}}}) {
        SCOPED_TRACE(c.what);
        Input::TouchDown(1, screen({0, 0}));
        tick();
        if (c.secondFinger) {
            // This finger lands away from A and is lifted before the first one, so its mere
            // arrival has to cancel the click; the up event is still delivered.
            Input::TouchDown(2, screen({3, 3}));
            tick();
            Input::TouchUp(2, screen({3, 3}));
            tick();
        }
        Input::TouchUp(1, screen({0, 0}));
        tick();
        Log got = take();
        // Hover entries are dropped, as only the press events are compared here.
        std::erase_if(got, [](const std::string& s) { return s == "A.enter" || s == "A.exit"; });
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(WorldPointerTest, APhysicsColliderTakesThePointerThroughItsBuiltShape) {
    // The shared fixture does not install physics, and the collider's shape is built by its step.
    Physics2D::Install(engine);
    GameObject* o = GameObject::Create("Ball");
    o->transform().setPosition({2, 0, 0});
    o->transform().setLocalScale({2, 2, 1});
    o->AddComponent<CircleCollider2D>()->setRadius(0.25f);  // 0.5 world units at this scale
    o->AddComponent<WorldHitShape>()->kind = HitShapeKind::Collider;
    o->AddComponent<WorldRecorder>();
    tick();
    tick();  // a fixed step has built the shape
    EXPECT_EQ(hitName({2.4f, 0}), "Ball");
    EXPECT_EQ(hitName({2.6f, 0}), "");
    press({2, 0.3f});
    release({2, 0.3f});
    EXPECT_EQ(take(), (Log{"Ball.enter", "Ball.down", "Ball.up", "Ball.click"}));
    // The hit shape itself stays enabled, but without an active collider it has no area left to
    // hit.
    o->GetComponent<CircleCollider2D>()->setEnabled(false);
    EXPECT_EQ(hitName({2, 0}), "");
}
