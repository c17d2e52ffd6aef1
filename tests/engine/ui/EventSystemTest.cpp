// Pointer events: who gets them, in what order, and what stops them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestUtil.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace {
// One log for all recorders and draggers, so the order of events between different objects can be
// compared as a single sequence.
std::vector<std::string> g_log;

class Recorder : public Behaviour<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    void OnPointerDown(PointerEventData&) override { log("down"); }
    void OnPointerUp(PointerEventData&) override { log("up"); }
    void OnPointerClick(PointerEventData&) override { log("click"); }
    void OnPointerEnter(PointerEventData&) override { log("enter"); }
    void OnPointerExit(PointerEventData&) override { log("exit"); }
    void log(const char* what) { g_log.push_back(gameObject()->name() + "." + what); }
};

class Dragger : public Behaviour<Dragger>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(gameObject()->name() + ".begin"); }
    // Drag steps are summed rather than logged, so the expected logs do not depend on how many
    // moves a drag takes.
    void OnDrag(PointerEventData& e) override { moved += e.delta; }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(gameObject()->name() + ".end"); }
    Vec2 moved;
};

struct EventSystemTest : test::UIFixture {
    void SetUp() override {
        UIFixture::SetUp();
        // The log is global and would otherwise carry lines over from an earlier test.
        g_log.clear();
    }
    // An image with a recorder, centred at `c`.
    GameObject* target(GameObject* parent, const std::string& name, Vec2 c, Vec2 size) {
        GameObject* o = rectAt(parent, name, c, size);
        // The image is what the raycast hits; the recorder alone has no graphic to be found by.
        o->AddComponent<Image>();
        o->AddComponent<Recorder>();
        return o;
    }
    // Returns the log and empties it, so each check sees just the events since the previous one.
    std::vector<std::string> take() {
        auto out = g_log;
        g_log.clear();
        return out;
    }
    using Log = std::vector<std::string>;
};

TEST_F(EventSystemTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    target(root(), "a", {200, 200}, {100, 100});
    target(root(), "b", {600, 200}, {100, 100});
    press({200, 200});
    EXPECT_EQ(take(), (Log{"a.enter", "a.down"}));
    move({600, 200});
    release({600, 200});
    // The hover has moved on to b, yet the up event still goes to a, where the press began.
    // Neither gets a click, since press and release were over different objects.
    EXPECT_EQ(take(), (Log{"a.exit", "b.enter", "a.up"}));

    // The pointer already rests on b from the release above, so no second enter is logged.
    press({600, 200});
    release({600, 200});
    EXPECT_EQ(take(), (Log{"b.down", "b.up", "b.click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchyUnderAHeldPointer) {
    GameObject* parent = target(root(), "parent", {500, 500}, {400, 400});
    target(parent, "child", {450, 500}, {100, 100});
    target(parent, "sibling", {600, 500}, {100, 100});
    // Along x the parent spans 300 to 700, the child 400 to 500 and the sibling 550 to 650, so 350
    // touches the parent alone.
    press({350, 500});  // on the parent only
    move({450, 500});   // into the child: the parent stays entered
    move({600, 500});   // child -> sibling: exit before enter
    move({900, 900});   // off everything
    EXPECT_EQ(take(), (Log{"parent.enter", "parent.down", "child.enter", "child.exit", "sibling.enter",
                           "sibling.exit", "parent.exit"}));
    // The pointer is over nothing now, but the parent still holds the press and gets its up event.
    release({900, 900});
    EXPECT_EQ(take(), (Log{"parent.up"}));
}

TEST_F(EventSystemTest, NoClickAfterADragAndTheDragLetsGoOfThePress) {
    GameObject* list = rectAt(root(), "list", {500, 500}, {600, 600});
    list->AddComponent<Image>();
    auto* d = list->AddComponent<Dragger>();
    target(list, "item", {500, 500}, {200, 200});

    // Within the threshold it is still a tap.
    press({500, 500});
    // A move of (5, 5) is about 7.1 long, which stays under the default threshold.
    move({505, 505});
    release({505, 505});
    EXPECT_EQ(take(), (Log{"item.enter", "item.down", "item.up", "item.click"}));

    press({500, 500});
    // 20 units pass the default threshold. The item cannot be dragged, so the drag goes to the
    // list above it, and the item gets its up event without a click.
    move({500, 520});
    move({500, 540});
    release({500, 540});
    EXPECT_EQ(take(), (Log{"item.down", "list.begin", "item.up", "list.end"}));
    // Both moves of 20 count, including the one that crossed the threshold.
    EXPECT_EQ(d->moved, Vec2(0, 40));

    // A custom threshold.
    EventSystem::current()->setDragThreshold(50);
    press({500, 500});
    // The same 40 units that made a drag before now stay below 50, so the list sees no begin and
    // the item keeps its click.
    move({500, 540});
    release({500, 540});
    EXPECT_EQ(take(), (Log{"item.down", "item.up", "item.click"}));
}

TEST_F(EventSystemTest, AnObjectThatDragsItselfGetsNoClickAfterItsDrag) {
    GameObject* o = target(root(), "knob", {500, 500}, {200, 200});
    o->AddComponent<Dragger>();
    // The 60 units are well past the default threshold. Press and release are both over the knob,
    // so the drag alone is what suppresses the click.
    drag({500, 500}, {560, 500}, 3);
    EXPECT_EQ(take(), (Log{"knob.enter", "knob.down", "knob.begin", "knob.up", "knob.end"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstObjectWithAHandler) {
    GameObject* card = target(root(), "card", {500, 500}, {300, 300});
    GameObject* icon = rectAt(card, "icon", {500, 500}, {50, 50});
    // The icon is the topmost hit, so the events have to climb from it to the card.
    icon->AddComponent<Image>();  // no handlers of its own
    press({500, 500});
    release({500, 500});
    EXPECT_EQ(take(), (Log{"card.enter", "card.down", "card.up", "card.click"}));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverUI());
    // The card spans 350 to 650 both ways, so this point is clear of it.
    move({1000, 100});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverUI());
}

TEST_F(EventSystemTest, ABlockingOverlaySwallowsInputAndNonTargetsLetItThrough) {
    target(root(), "button", {500, 500}, {200, 200});
    GameObject* fade = rectAt(root(), "fade", {540, 960}, {1080, 1920});
    auto* img = fade->AddComponent<Image>();
    // Zero alpha does not stop an image from catching the pointer. The fade has no handlers, but
    // events climb to its parents and not to the button, a sibling beneath it.
    img->setColor(Color::clear());
    press({500, 500});
    release({500, 500});
    EXPECT_TRUE(take().empty());

    img->setRaycastTarget(false);
    // The enter is logged only now, because until this change the fade hid the button from the
    // pointer.
    press({500, 500});
    release({500, 500});
    EXPECT_EQ(take(), (Log{"button.enter", "button.down", "button.up", "button.click"}));
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockRaycastsLetsThePointerPass) {
    target(root(), "under", {500, 500}, {200, 200});
    GameObject* panel = rectAt(root(), "panel", {500, 500}, {400, 400});
    panel->AddComponent<Image>();
    target(panel, "over", {500, 500}, {200, 200});
    auto* group = panel->AddComponent<CanvasGroup>();
    EXPECT_EQ(EventSystem::current()->Raycast({500, 500})->gameObject()->name(), "over");
    // This lets the pointer through the panel's own image as well as its child, otherwise the
    // panel would be hit instead of "under".
    group->setBlocksRaycasts(false);
    EXPECT_EQ(EventSystem::current()->Raycast({500, 500})->gameObject()->name(), "under");
    // A group further down cannot bring blocking back; one that ignores its parents can.
    GameObject* inner = panel->Find("over");
    // The new group blocks raycasts by default, yet the answer stays "under" because the panel's
    // setting still counts.
    inner->AddComponent<CanvasGroup>();
    EXPECT_EQ(EventSystem::current()->Raycast({500, 500})->gameObject()->name(), "under");
    inner->GetComponent<CanvasGroup>()->setIgnoreParentGroups(true);
    EXPECT_EQ(EventSystem::current()->Raycast({500, 500})->gameObject()->name(), "over");
}

TEST_F(EventSystemTest, AlphaThresholdHitsOnlyOpaquePixels) {
    // 4x1 sprite: transparent, half, opaque, opaque (left to right).
    std::vector<uint8_t> px = {255, 0, 0, 0, 255, 0, 0, 128, 255, 0, 0, 255, 255, 0, 0, 255};
    auto sprite = SpriteCache::FromPixels("ui-alpha-test", 4, 1, px);
    target(root(), "under", {500, 500}, {600, 600});
    GameObject* o = rectAt(root(), "shape", {500, 500}, {400, 100});  // 100 px per sprite pixel
    auto* img = o->AddComponent<Image>();
    img->setSprite(sprite);
    // The rect starts at x = 300, so x = 350 falls in sprite pixel 0 with alpha 0, 450 in pixel 1
    // with alpha 128, and 650 in pixel 3 with alpha 255.
    auto hitName = [&](float x) { return EventSystem::current()->Raycast({x, 500})->gameObject()->name(); };
    EXPECT_EQ(hitName(350), "shape");  // threshold 0: the whole rect
    img->setAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_EQ(hitName(350), "under");
    EXPECT_EQ(hitName(450), "shape");  // 128/255 is just over a half
    EXPECT_EQ(hitName(650), "shape");
    img->setAlphaHitTestMinimumThreshold(0.9f);
    // The same pixel, about 0.502 opaque, now falls short of 0.9 and the ray goes on to the object
    // behind.
    EXPECT_EQ(hitName(450), "under");
    // Preserved aspect: the sprite covers a 400x100 band in the middle of a 400x400 rect.
    o->transform().setSizeDelta({400, 400});
    img->setPreserveAspect(true);
    // The band runs from y = 450 to 550. The point at 530 is inside it, on an opaque pixel; the
    // point at 600 is inside the rect but on no part of the sprite.
    EXPECT_EQ(EventSystem::current()->Raycast({650, 530})->gameObject()->name(), "shape");
    EXPECT_EQ(EventSystem::current()->Raycast({650, 600})->gameObject()->name(), "under");
}

TEST_F(EventSystemTest, MaskedChildrenMissOutsideTheMask) {
    GameObject* view = rectAt(root(), "view", {500, 500}, {200, 200});
    view->AddComponent<RectMask>();
    target(view, "row", {500, 650}, {200, 200});  // half inside the mask
    target(root(), "behind", {500, 700}, {600, 100});
    // The mask ends at y = 600 and the row starts at 550, so 580 lies in the strip they share. At
    // 700 the row's rect is still there but cut off by the mask, and "behind", from 650 to 750, is
    // hit.
    EXPECT_EQ(EventSystem::current()->Raycast({500, 580})->gameObject()->name(), "row");
    EXPECT_EQ(EventSystem::current()->Raycast({500, 700})->gameObject()->name(), "behind");
}

TEST_F(EventSystemTest, TopmostByCanvasSortingThenHierarchy) {
    // The list gives the layers from lowest to highest. It is global, so the end of the test sets
    // it back to the single default layer.
    SortingLayers::Set({"Default", "Game", "UI", "Fade"});
    auto* top = GameObject::Create("Top")->AddComponent<Canvas>();
    top->setSortingLayerName("UI");
    GameObject* a = target(top->gameObject(), "a", {500, 500}, {100, 100});
    target(root(), "b", {500, 500}, {100, 100});  // later in a lower layer
    target(root(), "c", {500, 500}, {100, 100});
    auto hit = [&] { return EventSystem::current()->Raycast({500, 500})->gameObject()->name(); };
    EXPECT_EQ(hit(), "a");
    top->setSortingLayerName("Default");  // same layer and order: the later canvas in the tree wins
    EXPECT_EQ(hit(), "a");
    // Within one layer a higher order outranks the place in the tree. Inside the main canvas c
    // beats b as the later sibling.
    canvas->setSortingOrder(1);
    EXPECT_EQ(hit(), "c");
    // A nested canvas that overrides sorting is raycast by its own order.
    auto* nested = a->AddComponent<Canvas>();
    // With the override on, a is sorted by the nested canvas and no longer by Top, so the Fade
    // layer lifts it above the main canvas and its order of 1.
    nested->setOverrideSorting(true);
    nested->setSortingLayerName("Fade");
    EXPECT_EQ(hit(), "a");
    nested->setSortingLayerName("Nope");  // unknown: Default, order 0, below the main canvas
    EXPECT_EQ(hit(), "c");
    SortingLayers::Set({"Default"});
}

TEST_F(EventSystemTest, ButtonClicksWhenInteractableAndTintsItsGraphic) {
    GameObject* o = rectAt(root(), "ok", {500, 500}, {200, 100});
    auto* img = o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    // Without a fade the tint jumps to its target, so it can be compared right after the event.
    b->fadeDuration = 0;
    int clicks = 0;
    auto sub = b->onClick.Subscribe([&] { ++clicks; });
    press({500, 500});
    EXPECT_EQ(img->transitionTint(), b->pressedColor);
    EXPECT_EQ(img->color(), Color::white());  // the tint never touches the colour itself
    release({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->transitionTint(), b->normalColor);

    b->setInteractable(false);
    // The button is not touched here, so a frame has to pass before the disabled tint is checked.
    frame();
    EXPECT_EQ(img->transitionTint(), b->disabledColor);
    press({500, 500});
    release({500, 500});
    EXPECT_EQ(clicks, 1);

    // A non-interactable group above disables it too.
    b->setInteractable(true);
    // The button's own flag is true at this point, so the group on the root is the only thing that
    // disables it.
    root()->AddComponent<CanvasGroup>()->setInteractable(false);
    press({500, 500});
    release({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->transitionTint(), b->disabledColor);

    root()->GetComponent<CanvasGroup>()->setInteractable(true);
    frame();
    EXPECT_EQ(img->transitionTint(), b->normalColor) << "the group's change is seen at once";
    b->onClick.Unsubscribe(sub);
    // The button is interactable again, so the count stays at 1 only because the subscription is
    // gone.
    press({500, 500});
    release({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TouchDrivesThePointerAndLiftingItExits) {
    target(root(), "a", {200, 200}, {100, 100});
    // Finger 3 becomes the pointer. Finger 4 lands on empty space, so the missing click below
    // comes from its presence and not from a hit elsewhere.
    Input::TouchDown(3, {200, 200});
    frame();
    Input::TouchDown(4, {900, 900});  // a second finger does not take over, but spoils the tap
    frame();
    Input::TouchUp(3, {200, 200});
    frame();
    EXPECT_EQ(take(), (Log{"a.enter", "a.down", "a.up", "a.exit"}));
    // Down and up between two frames is still a tap.
    Input::TouchUp(4, {900, 900});
    frame();
    Input::TouchDown(5, {200, 200});
    Input::TouchUp(5, {200, 200});
    // Both touch events are handled in this one frame, and still yield the full sequence from
    // enter to exit.
    frame();
    EXPECT_EQ(take(), (Log{"a.enter", "a.down", "a.up", "a.click", "a.exit"}));
}

TEST_F(EventSystemTest, InstallIsIdempotentAndAPressedObjectMayBeDestroyed) {
    // A second installation must not add a second source of events, which would log the enter and
    // down twice.
    UISystem::Install(engine);
    GameObject* a = target(root(), "a", {200, 200}, {100, 100});
    press({200, 200});
    EXPECT_EQ(take(), (Log{"a.enter", "a.down"}));  // once, not twice
    // The event system still has this object as hovered and pressed, so the next move and release
    // must cope with its absence and send it nothing.
    GameObject::Destroy(a);
    move({210, 210});
    release({210, 210});
    EXPECT_TRUE(take().empty());
}

// The pointer stays still while what lies under it changes: the next frame's hover must see it.
struct StillPointer;
// The cases are plain function pointers, so their lambdas can capture nothing. The fixture is
// passed to build, and the object build returns is passed on to change.
struct StillPointerCase {
    const char* name;
    // Builds "front" somewhere the pointer at (500, 500) does not reach it.
    GameObject* (*build)(StillPointer&);
    void (*change)(GameObject* front);
};

// The using declarations make rectAt and root public here, so the case lambdas outside the class
// can call them.
struct StillPointer : EventSystemTest, ::testing::WithParamInterface<StillPointerCase> {
    using EventSystemTest::rectAt;
    using EventSystemTest::root;
};

TEST_P(StillPointer, HoverFollowsWhatComesUnderIt) {
    target(root(), "back", {500, 500}, {600, 600});
    GameObject* front = GetParam().build(*this);
    move({500, 500});
    // Only "back" is entered, which proves that "front" is out of reach before the change. An
    // assert, since the rest means nothing otherwise.
    ASSERT_EQ(take(), (Log{"back.enter"}));
    frame();
    GetParam().change(front);
    // A frame with no pointer movement, so the new hover can come only from the changed scene.
    frame();
    EXPECT_EQ(take(), (Log{"back.exit", "front.enter"}));
}

// Each change brings "front" over (500, 500). Grown from 100 to 600 about its centre at 700, it
// spans 400 to 1000; scaled by 8 it spans 300 to 1100.
const StillPointerCase kStillPointerCases[] = {
    {"moved_under", [](StillPointer& t) { return t.target(t.root(), "front", {900, 900}, {100, 100}); },
     [](GameObject* f) { f->transform().setPosition({500, 500, 0}); }},
    {"grown_under", [](StillPointer& t) { return t.target(t.root(), "front", {700, 700}, {100, 100}); },
     [](GameObject* f) { f->transform().setSizeDelta({600, 600}); }},
    {"scaled_under", [](StillPointer& t) { return t.target(t.root(), "front", {700, 700}, {100, 100}); },
     [](GameObject* f) { f->transform().setLocalScale({8, 8, 1}); }},
    {"switched_on",
     [](StillPointer& t) {
         GameObject* f = t.target(t.root(), "front", {500, 500}, {100, 100});
         // The object already lies under the pointer; being inactive is all that keeps it from
         // being hit.
         f->SetActive(false);
         return f;
     },
     [](GameObject* f) { f->SetActive(true); }},
    {"raised",
     [](StillPointer& t) {
         GameObject* f = t.target(t.root(), "front", {500, 500}, {100, 100});
         // Moved before "back" among the siblings, it is covered by it until the change makes it
         // last.
         f->SetAsFirstSibling();
         return f;
     },
     [](GameObject* f) { f->SetAsLastSibling(); }},
    {"mask_grown",
     [](StillPointer& t) {
         // The mask spans y = 700 to 900, so "front" at y = 500 is cut off. Growing the parent to
         // 800 makes the mask reach from 400 to 1200, while "front" itself is not touched.
         GameObject* view = t.rectAt(t.root(), "view", {500, 800}, {200, 200});
         view->AddComponent<RectMask>();
         return t.target(view, "front", {500, 500}, {200, 200});
     },
     [](GameObject* f) { f->transform().parent()->setSizeDelta({800, 800}); }},
};

// The case name becomes the last part of the test name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, StillPointer, ::testing::ValuesIn(kStillPointerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
