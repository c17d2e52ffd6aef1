/*
 * Finds the primary pointer in the parent's space, adds the offset, optionally clamps the result,
 * and moves the object there; if no point can be found, Follow() leaves the object where it is.
 */
#include "engine/ui/PointerFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"

namespace engine {

bool PointerFollow::TargetLocalPoint(Vec2& out) const {
    Vec2 p = EventSystem::PrimaryPointerPosition();
    if (!gameObject()->GetComponentInParent<Canvas>()) {
        const Camera* cam = Camera::main();
        if (!cam) return false;
        p = cam->ScreenToWorldPoint(p).xy();
    }
    if (const Transform* parent = transform().parent()) {
        const Affine2 m = parent->localToWorld();
        if (m.a * m.d - m.b * m.c == 0) return false;  // a parent squashed to nothing
        p = m.inverse().apply(p);
    }
    p += offset;
    if (clamp) {
        // std::clamp needs its low bound not above its high one, so a negative box size is treated
        // as zero, pinning the point to clampBox.x.
        p.x = std::clamp(p.x, clampBox.x, std::max(clampBox.x, clampBox.x + clampBox.w));
        p.y = std::clamp(p.y, clampBox.y, std::max(clampBox.y, clampBox.y + clampBox.h));
    }
    out = p;
    return true;
}

void PointerFollow::Follow() {
    if (!isActiveAndEnabled()) return;
    Vec2 p;
    if (!TargetLocalPoint(p)) return;
    Transform& t = transform();
    t.setLocalPosition({p, t.localPosition().z});
}

}  // namespace engine
