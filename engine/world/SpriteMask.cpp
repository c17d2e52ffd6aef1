/*
 * Holds the enabled masks in a global list and answers two questions about a mask: does it apply
 * to a given sorting position, and does its shape cover a point. World points are first taken into
 * the mask's local space, then tested against its rectangle or its sprite's alpha.
 */
#include "engine/world/SpriteMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
std::vector<SpriteMask*>& registry() {
    static std::vector<SpriteMask*> r;
    return r;
}

bool before(int la, int oa, int lb, int ob) { return la != lb ? la < lb : oa < ob; }
}  // namespace

void SpriteMask::OnEnable() { registry().push_back(this); }
void SpriteMask::OnDisable() { std::erase(registry(), this); }
const std::vector<SpriteMask*>& SpriteMask::All() { return registry(); }

bool SpriteMask::affects(int layer, int order) const {
    if (!customRange) return true;
    const int back = SortingLayers::Resolve(backSortingLayer), front = SortingLayers::Resolve(frontSortingLayer);
    // The back end is exclusive and the front end inclusive: with both on one layer, back order 0
    // and front order 5, orders 1 to 5 are affected and 0 is not.
    return before(back, backSortingOrder, layer, order) && !before(front, frontSortingOrder, layer, order);
}

Rect SpriteMask::localRect() const {
    if (sprite) {
        const Vec2 s = sprite->worldSize();
        return {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

bool SpriteMask::coversLocal(Vec2 p) const {
    const Rect r = localRect();
    // Also keeps the divisions below from a zero width or height.
    if (r.w <= 0 || r.h <= 0) return false;
    if (!sprite) return r.contains(p);
    return sprite->alphaAt({(p.x - r.x) / r.w, (p.y - r.y) / r.h}) > alphaCutoff;
}

bool SpriteMask::coversWorld(Vec2 world) const { return coversLocal(transform().worldToLocal().apply(world)); }

bool SpriteMask::axisAlignedWorldRect(Rect& out) const {
    if (sprite) return false;
    const Affine2 m = transform().localToWorld();
    constexpr float eps = 1e-5f;
    const bool straight = std::abs(m.b) < eps && std::abs(m.c) < eps;
    const bool quarter = std::abs(m.a) < eps && std::abs(m.d) < eps;
    if (!straight && !quarter) return false;
    const Rect r = localRect();
    // A quarter turn or a negative scale can swap which corner is lower, so the rectangle is
    // rebuilt from both.
    const Vec2 p0 = m.apply(r.min()), p1 = m.apply(r.max());
    out = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
    return true;
}

}  // namespace engine
