#pragma once
// Orthographic camera for world-space sprites: world units, y up, centred on `position`.
#include "engine/core/Math.h"

namespace engine {

class Camera2D {
public:
    Vec2 position;              // world point at the centre of the view
    float orthographicSize = 5;  // half the visible height, in world units

    // Visible canvas in logical pixels; by default the renderer's (or the reference canvas).
    Vec2 viewportSize() const;
    void setViewportSize(Vec2 logical) { viewport_ = logical; }
    float aspect() const;
    float pixelsPerUnit() const;  // logical pixels per world unit
    Vec2 worldToLogical(Vec2 world) const;
    Vec2 logicalToWorld(Vec2 logical) const;
    Rect visibleWorldRect() const;  // min corner bottom-left, in world units

private:
    Vec2 viewport_;  // zero: follow the renderer
};

}  // namespace engine
