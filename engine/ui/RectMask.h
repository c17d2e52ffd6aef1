#pragma once
// Clips the subtree to this object's rect (axis-aligned bounds), for drawing and raycasts.
#include "engine/ui/UIComponent.h"

namespace engine {

class RectMask : public Behaviour<RectMask, UIComponent> {
public:
    RectMask() { uiKind_ = kMask; }
    // The axis-aligned bounds of the rect in UI world space (y up).
    Rect worldRect() const;
};

}  // namespace engine
