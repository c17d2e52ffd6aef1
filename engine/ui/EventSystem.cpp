/*
 * Turns each frame's pointer state into press, click, drag, hover and scroll events. Process picks
 * one primary pointer, fills the shared event data, raycasts when an answer is needed and then
 * calls press, processDrag, release and updateHover to deliver the events. The raycast goes
 * backwards through a cached list of candidates in draw order, so what is drawn last is hit first,
 * and it falls back on world shapes when no UI is hit. tracking_ is set from press to release and
 * keeps the chosen finger or mouse as the pointer in between.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/TreeChanges.h"
#include "engine/platform/Input.h"
#include "engine/ui/UIWalk.h"
#include "engine/world/Camera.h"
#include "engine/world/WorldHitShape.h"

namespace engine {
namespace {
EventSystem* g_current = nullptr;

// Masks a candidate lies under, as links to the mask applied before: their rects are read at
// each hit test, so candidates stand while only positions and sizes change.
struct ClipLink {
    const RectMask* mask;
    int parent;  // -1: the first mask applied
};

struct Hit {
    Graphic* graphic;
    int clip;  // innermost ClipLink, or -1
};

// Raycast candidates of every canvas in draw order, kept while the tree and what decides who
// takes raycasts stand.
struct Candidates {
    uint64_t treeVersion = ~uint64_t{0}, raycastVersion = ~uint64_t{0};
    std::vector<Hit> hits;
    std::vector<ClipLink> links;
};

struct RaycastCollector {
    Candidates* out;
    int clip = -1;
    std::vector<int> outer;
    void graphic(Graphic& g, const uidetail::NodeState& s) {
        if (g.raycastTarget() && s.blocksRaycasts) out->hits.push_back({&g, clip});
    }
    void addMask(const RectMask* mask) {
        out->links.push_back({mask, clip});
        clip = int(out->links.size()) - 1;
    }
    void pushClip(const Rect&, const RectMask* mask) {
        // addMask changes clip, so the outer one is stored first for popClip to restore.
        outer.push_back(clip);
        addMask(mask);
    }
    void popClip() {
        clip = outer.back();
        outer.pop_back();
    }
};

// Walks the canvases again when either counter has moved, and otherwise returns the list as it
// stands. The result is a shared static, so a later call may refill it.
const Candidates& collectCandidates() {
    static Candidates c;
    static std::vector<Canvas*> roots;
    static std::vector<const RectMask*> above;
    if (c.treeVersion == TreeChanges::Count() && c.raycastVersion == RaycastChanges::Count()) return c;
    c.hits.clear();
    c.links.clear();
    Canvas::SortedRoots(roots);
    RaycastCollector v{&c};
    for (Canvas* canvas : roots) {
        GameObject* o = canvas->gameObject();
        v.clip = -1;
        uidetail::NodeState s;
        // A nested canvas that overrides sorting gets a walk of its own, but the state and masks
        // of the objects above it still apply, so they are gathered before that walk.
        if (!canvas->isRootCanvas()) {
            above.clear();
            s = uidetail::StateAbove(o->parent(), &above);
            for (const RectMask* m : above) v.addMask(m);
        }
        uidetail::Walk(*o, s, v, true);
    }
    c.treeVersion = TreeChanges::Count();
    c.raycastVersion = RaycastChanges::Count();
    return c;
}

// The clip as the walk folds it: outermost mask first, each cut by the next.
Rect clipOf(const Candidates& c, int link) {
    const ClipLink& l = c.links[link];
    const Rect r = l.mask->worldRect();
    // The recursion reaches the first mask, whose parent is -1, before any cutting is done: links
    // 0, 1, 2 give (r0 cut by r1) cut by r2.
    return l.parent < 0 ? r : uidetail::intersect(clipOf(c, l.parent), r);
}

bool hits(const Candidates& c, const Hit& h, Vec2 p) {
    return (h.clip < 0 || clipOf(c, h.clip).contains(p)) && h.graphic->HitTest(p);
}
}  // namespace

EventSystem* EventSystem::current() { return g_current; }

EventSystem::EventSystem() = default;
// Takes over the drag threshold but none of the press, hover or hook state, so a copy starts idle.
EventSystem::EventSystem(const EventSystem& other) : Behaviour(other), dragThreshold_(other.dragThreshold_) {}
EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
}

void EventSystem::OnEnable() {
    if (!g_current) g_current = this;
}

void EventSystem::OnDisable() {
    // Pressed, dragged and hovered objects get their closing events here, so none of them stays
    // pressed or entered while the system is off.
    cancelPress();
    exitAll();
    if (g_current == this) g_current = nullptr;
}

void EventSystem::OnDestroy() {
    if (Engine::Exists())
        for (int id : hooks_) Engine::Get().RemoveHook(id);
    hooks_.clear();
}

Graphic* EventSystem::Raycast(Vec2 world) {
    const Candidates& c = collectCandidates();
    for (size_t i = c.hits.size(); i-- > 0;)
        if (hits(c, c.hits[i], world)) return c.hits[i].graphic;
    return nullptr;
}

void EventSystem::RaycastAll(Vec2 world, std::vector<Graphic*>& out) {
    out.clear();
    const Candidates& c = collectCandidates();
    for (size_t i = c.hits.size(); i-- > 0;)
        if (hits(c, c.hits[i], world)) out.push_back(c.hits[i].graphic);
}

GameObject* EventSystem::RaycastObject(Vec2 ui, bool* overUI) {
    if (overUI) *overUI = false;
    if (Graphic* g = Raycast(ui)) {
        if (overUI) *overUI = true;
        return g->gameObject();
    }
    const Camera* cam = Camera::main();
    if (!cam || WorldHitShape::All().empty()) return nullptr;
    WorldHitShape* s = WorldRaycaster::Raycast(cam->ScreenToWorldPoint(ui).xy());
    return s ? s->gameObject() : nullptr;
}

Vec2 EventSystem::PrimaryPointerPosition() {
    // The last processed position comes first, as it follows the held finger even when another one
    // leads the touch list.
    if (EventSystem* es = current(); es && es->hasLastPos_) return es->data_.position;
    if (Input::touchCount() > 0) return Input::touches().front().position;
    return Input::mousePosition();
}

namespace {
Vec2 toWorld(const Camera* cam, Vec2 ui) { return cam ? cam->ScreenToWorldPoint(ui).xy() : ui; }
}  // namespace

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;
    // The primary pointer: the held touch or mouse keeps it; otherwise the first touch, else
    // the mouse.
    bool down = false, up = false;
    Vec2 pos = Input::mousePosition();
    bool touching = false;
    if (tracking_ && fromTouch_) {
        const Touch* t = nullptr;
        for (const Touch& x : Input::touches())
            if (x.fingerId == touchId_) t = &x;
        touching = t != nullptr;
        // If the held finger is gone from the list, its last known place stands in and the press
        // ends there.
        pos = t ? t->position : lastPos_;
        up = !t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;  // vanished counts
    } else if (tracking_) {
        // A button that is no longer held counts as up too, so a missed up event cannot leave the
        // press open.
        up = Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0);
    } else if (Input::touchCount() > 0) {
        const Touch& t = Input::touches().front();
        touching = true;
        pos = t.position;
        // A touch that began and ended between two frames arrives already ended: a tap.
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        down = t.phase == TouchPhase::Began || ended;
        up = ended;
        if (down) {
            fromTouch_ = true;
            touchId_ = t.fingerId;
        }
    } else {
        down = Input::GetMouseButtonDown(0);
        up = down && !Input::GetMouseButton(0);
        if (down) fromTouch_ = false;
    }

    // Without an earlier position the delta is zero, so the first frame does not report a jump
    // from the origin.
    data_.delta = hasLastPos_ ? pos - lastPos_ : Vec2{};
    data_.position = pos;
    const Camera* cam = Camera::main();
    const Vec2 world = toWorld(cam, pos);
    // The last position is converted with this frame's camera, so a camera moving under a still
    // pointer gives no world delta.
    data_.worldDelta = hasLastPos_ ? world - toWorld(cam, lastPos_) : Vec2{};
    data_.worldPosition = world;
    data_.scrollDelta = Input::mouseScrollDelta();
    data_.button = 0;
    const bool moved = !hasLastPos_ || pos != lastPos_;
    lastPos_ = pos;
    hasLastPos_ = true;

    // Nothing asks what lies under an idle finger: skip the raycast on touch screens at rest.
    const bool wantHit = down || tracking_ || data_.scrollDelta != 0 || (!touching && !mouseHoverSuppressed_) ||
                         (mouseHoverSuppressed_ && moved) || !hoverChain_.empty();
    GameObject* hit = wantHit ? RaycastObject(pos, &overUI_) : nullptr;
    if (!wantHit) overUI_ = false;
    data_.pointerCurrentRaycast = hit;
    if (down) {
        mouseHoverSuppressed_ = false;
        updateHover(hit);
        press(hit);
    } else if (tracking_) {
        updateHover(hit);
        processDrag();
    }
    // A second finger during a touch press makes it a pinch or a slip, never a tap.
    if (tracking_ && fromTouch_ && Input::touchCount() > 1) data_.eligibleForClick = false;
    // This follows the press above in the same pass, so a tap that began and ended within one
    // frame is both pressed and released here.
    if (up && tracking_) {
        release(hit);
        if (fromTouch_) {
            // A lifted finger hovers over nothing; the mouse that the system may have made from
            // it must not bring the hover back until it really moves.
            exitAll();
            mouseHoverSuppressed_ = true;
        }
    } else if (!down && !tracking_ && !touching) {
        if (mouseHoverSuppressed_ && moved) mouseHoverSuppressed_ = false;
        if (!mouseHoverSuppressed_) updateHover(hit);
    }

    if (data_.scrollDelta != 0)
        if (GameObject* t = FindHandlerUp<IScrollHandler>(hit))
            ExecuteEvent<IScrollHandler>(t, [&](IScrollHandler& h) { h.OnScroll(data_); });
}

void EventSystem::press(GameObject* hit) {
    data_.pressPosition = data_.position;
    data_.worldPressPosition = data_.worldPosition;
    data_.delta = {};
    data_.worldDelta = {};
    data_.used = false;
    data_.dragging = false;
    data_.eligibleForClick = true;
    data_.rawPointerPress = hit;
    // The object that takes pointer-down is the pressed one; failing that, the click handler found
    // from the hit is, so an object that handles clicks alone can still be clicked.
    GameObject* pressed = FindHandlerUp<IPointerDownHandler>(hit);
    if (pressed) ExecuteEvent<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    else pressed = FindHandlerUp<IPointerClickHandler>(hit);
    data_.pointerPress = pressed;
    GameObject* drag = FindHandlerUp<IDragHandler>(hit);
    if (!drag) drag = FindHandlerUp<IBeginDragHandler>(hit);
    data_.pointerDrag = drag;
    if (drag)
        ExecuteEvent<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    tracking_ = true;
}

void EventSystem::processDrag() {
    GameObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    // Distance is taken from the press position, not the last one, so slow movement adds up: with
    // a threshold of 10, three frames of 4 units in one direction start the drag at 12.
    if (!data_.dragging && Vec2::distance(data_.position, data_.pressPosition) > dragThreshold_) {
        data_.dragging = true;
        // Once the threshold is passed the press can no longer become a click, even if the pointer
        // returns to where it began.
        data_.eligibleForClick = false;
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // The drag takes over: the pressed object (a button in a list) lets go now.
        GameObject* pressed = data_.pointerPress.get();
        if (pressed && pressed != drag) {
            ExecuteEvent<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.pointerPress = nullptr;
            data_.rawPointerPress = nullptr;
        }
    }
    // The object is fetched again because OnBeginDrag may have destroyed it. A frame without
    // movement sends no OnDrag.
    if (data_.dragging && data_.delta != Vec2{} && (drag = data_.pointerDrag.get()))
        ExecuteEvent<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::release(GameObject* hit) {
    if (GameObject* pressed = data_.pointerPress.get()) {
        ExecuteEvent<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        // The click handler is looked up again under the release point: a pointer that slid off
        // the pressed object finds another or none, and no click follows.
        if (data_.eligibleForClick && pressed == FindHandlerUp<IPointerClickHandler>(hit))
            ExecuteEvent<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging)
        if (GameObject* drag = data_.pointerDrag.get())
            ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
    tracking_ = false;
}

// Ends a press without a click: the pressed object gets its up and a running drag its end, so
// handlers see a complete sequence.
void EventSystem::cancelPress() {
    if (!tracking_) return;
    if (GameObject* pressed = data_.pointerPress.get())
        ExecuteEvent<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (data_.dragging)
        if (GameObject* drag = data_.pointerDrag.get())
            ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    data_.pointerPress = data_.rawPointerPress = data_.pointerDrag = nullptr;
    data_.dragging = data_.eligibleForClick = false;
    tracking_ = false;
}

// hoverChain_ runs from the hovered object up to its root. Moving from A/B/C to A/D finds A as the
// common object, so C and B are exited, D is entered and A stays.
void EventSystem::updateHover(GameObject* hit) {
    GameObject* old = hovered_.get();
    // With no hit and no old object, a chain that is not empty means the hovered object has gone,
    // and those entered along with it still need their exit.
    if (hit == old && (hit || hoverChain_.empty())) return;
    if (!hit || !old) exitAll();
    data_.pointerEnter = hit;
    if (!hit) return;
    // Objects above both the old and the new element stay entered.
    GameObject* common = nullptr;
    for (GameObject* o = old; o && !common; o = o->parent())
        if (o == hit || hit->IsChildOf(o)) common = o;
    size_t keep = 0;
    while (keep < hoverChain_.size() && hoverChain_[keep].get() != common) ++keep;
    for (size_t i = 0; i < keep && i < hoverChain_.size(); ++i)
        if (GameObject* o = hoverChain_[i].get())
            ExecuteEvent<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    hoverChain_.erase(hoverChain_.begin(), hoverChain_.begin() + static_cast<long>(std::min(keep, hoverChain_.size())));
    // Collected before the enter events go out, so a handler that moves an object in the tree does
    // not change which ones are entered.
    scratchChain_.clear();
    for (GameObject* o = hit; o && o != common; o = o->parent()) scratchChain_.push_back(o);
    hovered_ = hit;
    for (GameObject* o : scratchChain_)
        ExecuteEvent<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    hoverChain_.insert(hoverChain_.begin(), scratchChain_.begin(), scratchChain_.end());
}

void EventSystem::exitAll() {
    for (size_t i = 0; i < hoverChain_.size(); ++i)
        if (GameObject* o = hoverChain_[i].get())
            ExecuteEvent<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    hoverChain_.clear();
    hovered_ = nullptr;
    data_.pointerEnter = nullptr;
}

}  // namespace engine
