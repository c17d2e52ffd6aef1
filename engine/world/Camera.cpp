/*
 * Keeps the enabled cameras in the order they were enabled and turns a camera's position and size
 * into a Camera2D, which both point conversions go through. UI space is y up and the logical
 * canvas y down, so each conversion flips y against the viewport height.
 */
#include "engine/world/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> r;
    return r;
}
}  // namespace

void Camera::OnEnable() { registry().push_back(this); }
void Camera::OnDisable() { std::erase(registry(), this); }

const std::vector<Camera*>& Camera::All() { return registry(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : registry()) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == kMainTag) return c;
        // Kept only as the fallback, since a tagged camera may still follow in the list.
        if (!first) first = c;
    }
    return first;
}

Camera2D Camera::view() const {
    Camera2D v;
    v.position = transform().position().xy();
    v.orthographicSize = orthographicSize;
    return v;
}

float Camera::aspect() const { return view().aspect(); }

Vec3 Camera::ScreenToWorldPoint(Vec2 ui) const {
    const Camera2D v = view();
    return {v.logicalToWorld({ui.x, v.viewportSize().y - ui.y}), 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Camera2D v = view();
    Vec2 l = v.worldToLogical(world.xy());
    return {l.x, v.viewportSize().y - l.y};
}

}  // namespace engine
