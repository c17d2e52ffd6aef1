#pragma once
// Pointer events for the UI: one primary pointer (the mouse, or the first touch) is raycast
// against the graphics of every active canvas, topmost first, and events go to the first object
// up the hierarchy from the hit graphic that handles them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class Engine;
class Graphic;

struct PointerEventData {
    Vec2 position;       // UI world space (logical pixels, y up)
    Vec2 delta;          // movement since the last frame
    Vec2 pressPosition;  // where the press began
    // The same points in the world, through the main camera (z 0); equal to the UI points
    // when there is no camera.
    Vec2 worldPosition, worldDelta, worldPressPosition;
    int button = 0;
    float scrollDelta = 0;  // wheel steps this frame, positive away from the user
    Ref<GameObject> pointerEnter;       // object of the graphic under the pointer
    Ref<GameObject> pointerPress;       // object that got the press (cleared when a drag takes over)
    Ref<GameObject> rawPointerPress;    // object of the graphic that was pressed
    Ref<GameObject> pointerDrag;        // object that handles the drag of this press
    Ref<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
// Sent to the drag handler at the press, before any drag (a scroll view stops its inertia).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

// Sends an event to every active, enabled component of `object` implementing H.
// Returns true when at least one got it.
template <class H, class Fn>
bool ExecuteEvent(GameObject* object, Fn&& fn) {
    if (!object || object->destroyed()) return false;
    bool any = false;
    const auto& comps = object->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) {
            fn(*h);
            any = true;
        }
    }
    return any;
}
template <class H>
bool HasHandler(const GameObject* object) {
    if (!object) return false;
    for (auto& c : object->components())
        if (!c->destroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}
// First object at or above `object` with a handler for H, or null.
template <class H>
GameObject* FindHandlerUp(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        if (HasHandler<H>(o)) return o;
    return nullptr;
}

class EventSystem : public Behaviour<EventSystem> {
public:
    // The live event system, or null (UISystem::Install makes one).
    static EventSystem* current();

    // Logical pixels the pointer must move from the press before a drag begins.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float px) { dragThreshold_ = px < 0 ? 0 : px; }

    // True when the primary pointer was over a UI graphic at the last input update.
    bool IsPointerOverUI() const { return overUI_ && hovered_.get() != nullptr; }
    // Topmost graphic hit at a world point, or null.
    Graphic* Raycast(Vec2 world);
    // Every graphic hit at a world point, topmost first (filled into `out`, cleared first).
    void RaycastAll(Vec2 world, std::vector<Graphic*>& out);
    // Object the pointer at a UI point would reach: the topmost UI graphic's, else the topmost
    // world hit shape's through the main camera (UI canvases lie above the world), else null.
    GameObject* RaycastObject(Vec2 ui, bool* overUI = nullptr);

    // Position of the primary pointer in UI space: the event system's pointer once it has read
    // one, else the first touch, else the mouse.
    static Vec2 PrimaryPointerPosition();

    // Reads the input state and sends this frame's pointer events (the Input-phase hook).
    void Process();

    const PointerEventData& pointer() const { return data_; }

    EventSystem();
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UISystem;
    void press(GameObject* hit);
    void release(GameObject* hit);
    void updateHover(GameObject* hit);
    void exitAll();
    void processDrag();
    void cancelPress();

    float dragThreshold_ = 10;
    PointerEventData data_;
    bool tracking_ = false;      // a press is held
    bool fromTouch_ = false;     // the held press came from a touch
    int touchId_ = -1;
    Vec2 lastPos_;
    bool hasLastPos_ = false;
    bool mouseHoverSuppressed_ = false;
    bool overUI_ = false;
    Ref<GameObject> hovered_;
    std::vector<Ref<GameObject>> hoverChain_;  // objects that got enter, deepest first
    std::vector<GameObject*> scratchChain_;
    std::vector<int> hooks_;
};

}  // namespace engine
