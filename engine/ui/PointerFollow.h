#pragma once
// Keeps its object at the primary pointer, in its parent's space: a dragged copy, a cursor.
// Under a canvas the pointer is taken in UI space; elsewhere it is turned into a world point by
// the main camera (nothing moves without one). The object and everything under it take no
// raycasts, so what lies beneath still sees the pointer enter and exit. It moves the object
// when enabled and in LateUpdate, after the frame's pointer events and Update.
#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class PointerFollow : public Behaviour<PointerFollow, UIComponent> {
public:
    PointerFollow() { uiKind_ = kNoRaycast; }

    Vec2 offset;          // parent space, added to the pointer's point
    bool clamp = false;   // hold the point inside clampBox
    Rect clampBox;        // parent space

    // Where the object is put for the current pointer, in its parent's space; false when the
    // pointer cannot be placed (no camera for a world object).
    bool TargetLocalPoint(Vec2& out) const;
    // Moves the object there now.
    void Follow();

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }
};

}  // namespace engine
