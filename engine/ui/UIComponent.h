#pragma once
// Shared base and small types of the UI toolkit. Every UI component carries a kind mask so the
// per-frame walks over the canvas trees need one cast per component instead of one per type.
#include <cstdint>

#include "engine/core/ChangeCount.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Nine-point alignment, used by labels and by layout groups for their children.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// Insets in canvas pixels.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
};

// Changes that decide which graphics take raycasts and in what order, beyond the tree's own
// (TreeChanges): raycast targets, groups' raycast blocking, canvas sorting. The event system
// keeps its raycast candidates while both counts stand.
using RaycastChanges = ChangeCount<struct RaycastChangesTag>;

class UIComponent : public Component {
public:
    enum Kind : uint8_t {
        kCanvas = 1 << 0,
        kGraphic = 1 << 1,
        kCanvasGroup = 1 << 2,
        kMask = 1 << 3,
        kLayoutGroup = 1 << 4,
        kLayoutElement = 1 << 5,
        kNoRaycast = 1 << 6,  // nothing at or under this object takes raycasts
    };
    UIComponent() { isUI_ = true; }
    UIComponent(const UIComponent&) = default;
    uint8_t uiKind() const { return uiKind_; }

protected:
    uint8_t uiKind_ = 0;
};

}  // namespace engine
