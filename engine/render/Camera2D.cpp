/*
 * Converts between world units (y up) and logical pixels (y down, origin at the top left), taking
 * the scale from the viewport height so that the visible width follows the aspect ratio.
 */
#include "engine/render/Camera2D.h"

#include "engine/render/Renderer.h"

namespace engine {

Vec2 Camera2D::viewportSize() const {
    if (viewport_.x > 0 && viewport_.y > 0) return viewport_;
    if (Renderer* r = Renderer::Get()) return r->logicalSize();
    return {Renderer::kReferenceWidth, Renderer::kReferenceHeight};
}

float Camera2D::aspect() const {
    Vec2 v = viewportSize();
    return v.x / v.y;
}

// A viewport 600 pixels high with orthographicSize 5 shows 10 units, so 60 pixels each; the
// fallback of 1 keeps logicalToWorld from dividing by zero.
float Camera2D::pixelsPerUnit() const {
    return orthographicSize > 0 ? viewportSize().y / (2 * orthographicSize) : 1.f;
}

Vec2 Camera2D::worldToLogical(Vec2 w) const {
    Vec2 v = viewportSize();
    float k = pixelsPerUnit();
    return {v.x / 2 + (w.x - position.x) * k, v.y / 2 - (w.y - position.y) * k};
}

Vec2 Camera2D::logicalToWorld(Vec2 l) const {
    Vec2 v = viewportSize();
    float k = pixelsPerUnit();
    return {position.x + (l.x - v.x / 2) / k, position.y - (l.y - v.y / 2) / k};
}

Rect Camera2D::visibleWorldRect() const {
    float h = orthographicSize * 2, w = h * aspect();
    return {position.x - w / 2, position.y - h / 2, w, h};
}

}  // namespace engine
