/*
 * Resolves what a UI object inherits from its ancestors and where it lies in the world. The canvas
 * and group lookups walk from the object itself to the root, reading the hierarchy afresh on each
 * call, while the hit test and mask rectangle come from the transform.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIWalk.h"

namespace engine {

Canvas* Graphic::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (UIComponent* u = uidetail::asUI(c.get()); u && (u->uiKind() & kCanvas)) return static_cast<Canvas*>(u);
    return nullptr;
}

bool Graphic::HitTest(Vec2 world) const { return transform().containsWorldPoint(world); }

// Nested groups multiply: alpha 0.5 inside alpha 0.5 gives 0.25, and one false flag turns that
// flag off for the result.
CanvasGroup::State CanvasGroup::Effective(const GameObject* object) {
    State s;
    for (const GameObject* o = object; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            UIComponent* u = uidetail::asUI(c.get());
            if (u && (u->uiKind() & kCanvasGroup)) {
                auto* g = static_cast<CanvasGroup*>(u);
                s.alpha *= g->alpha_;
                s.interactable = s.interactable && g->interactable_;
                s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
                stop = stop || g->ignoreParentGroups_;
            }
        }
        // Checked after the whole component loop, so other groups on the stopping object still
        // count.
        if (stop) break;
    }
    return s;
}

// Axis-aligned box around the four corners, so a rotated mask yields a box larger than itself.
Rect RectMask::worldRect() const {
    Vec2 c[4];
    transform().worldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
