/*
 * Finds which world object the pointer is over. Enabled shapes sit in a global list; a raycast
 * filters them by state, shape and pointer-follow ancestry, then ranks the hits by drawing order.
 * Shapes are tested in local space by inverting the transform, except colliders, which are asked
 * in world space. Sorting comes from a renderer on the same object when there is one, so picking
 * agrees with what is seen.
 */
#include "engine/world/WorldHitShape.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerFollow.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldRenderer.h"

namespace engine {
namespace {
std::vector<WorldHitShape*>& registry() {
    static std::vector<WorldHitShape*> r;
    return r;
}

bool insidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
    if (poly.size() < 3) return false;
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Counts edges crossed by a ray going right from the point; an odd count means inside. For
        // the square (0, 0) to (2, 2) and point (1, 1) only the right edge counts, so it is
        // inside. A horizontal edge fails the first test, which also keeps the division from a
        // zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool spriteAlphaHit(const SpriteRenderer& sr, Vec2 local, float cutoff) {
    if (!sr.sprite) return false;
    // A mirror is its own inverse, so negating again takes the point back to the unflipped
    // rectangle and picture.
    if (sr.flipX) local.x = -local.x;
    if (sr.flipY) local.y = -local.y;
    const Rect r = sr.localRect();
    if (r.w <= 0 || r.h <= 0 || !r.contains(local)) return false;
    // Sliced and tiled sprites stretch or repeat the picture: their whole rect takes the pointer.
    if (sr.drawMode != SpriteDrawMode::Simple) return true;
    const Vec2 uv{(local.x - r.x) / r.w, (local.y - r.y) / r.h};
    return sr.sprite->alphaAt(uv) > cutoff;
}

// A dragged copy that follows the pointer must not hide what lies under it.
bool underPointerFollow(const GameObject* o) {
    // Starts at the object itself, so a follower on it counts as well as one on an ancestor.
    for (; o; o = o->parent())
        if (PointerFollow* f = o->GetComponent<PointerFollow>(); f && f->isActiveAndEnabled()) return true;
    return false;
}

bool hittable(const WorldHitShape* s, Vec2 world) {
    // The ancestor walk comes last, so it runs only for shapes that really contain the point.
    return !s->destroyed() && s->isActiveAndEnabled() && s->ContainsWorldPoint(world) &&
           !underPointerFollow(s->gameObject());
}
}  // namespace

void WorldHitShape::OnEnable() { registry().push_back(this); }
void WorldHitShape::OnDisable() { std::erase(registry(), this); }
const std::vector<WorldHitShape*>& WorldHitShape::All() { return registry(); }

bool WorldHitShape::ContainsLocalPoint(Vec2 p) const {
    switch (kind) {
        case HitShapeKind::SpriteAlpha: {
            const SpriteRenderer* sr = gameObject()->GetComponent<SpriteRenderer>();
            return sr && spriteAlphaHit(*sr, p, alphaCutoff);
        }
        case HitShapeKind::Rect:
            return size.x > 0 && size.y > 0 &&
                   Rect{offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y}.contains(p);
        case HitShapeKind::Circle: {
            const Vec2 d = p - offset;
            return radius > 0 && Vec2::dot(d, d) <= radius * radius;
        }
        case HitShapeKind::Polygon: return insidePolygon(points, p);
        // The collider test works in world space, so the local point is taken back there.
        case HitShapeKind::Collider: return colliderHit(transform().localToWorld().apply(p));
    }
    return false;
}

bool WorldHitShape::colliderHit(Vec2 world) const {
    const Collider2D* c = gameObject()->GetComponent<Collider2D>();
    return c && c->isActiveAndEnabled() && c->OverlapPoint(world);
}

bool WorldHitShape::ContainsWorldPoint(Vec2 world) const {
    // Handled before the inverse, which spares a round trip through local space and the
    // determinant check below.
    if (kind == HitShapeKind::Collider) return colliderHit(world);
    const Affine2 m = transform().localToWorld();
    // A zero determinant has no inverse, for example when one axis is scaled to 0.
    if (m.a * m.d - m.b * m.c == 0) return false;  // squashed to nothing
    return ContainsLocalPoint(m.inverse().apply(world));
}

int WorldHitShape::effectiveSortingLayer() const {
    // A renderer on the object overrides the shape's own layer; the order below follows the same
    // rule, so the two stay a matching pair.
    if (const WorldDrawable* d = gameObject()->GetComponent<WorldDrawable>()) return d->sortingLayerIndex();
    return SortingLayers::Resolve(sortingLayerName);
}

int WorldHitShape::effectiveSortingOrder() const {
    if (const WorldDrawable* d = gameObject()->GetComponent<WorldDrawable>()) return d->sortingOrder;
    return sortingOrder;
}

bool WorldRaycaster::Above(const WorldHitShape& a, const WorldHitShape& b) {
    const int la = a.effectiveSortingLayer(), lb = b.effectiveSortingLayer();
    if (la != lb) return la > lb;
    const int oa = a.effectiveSortingOrder(), ob = b.effectiveSortingOrder();
    if (oa != ob) return oa > ob;
    const float za = a.transform().position().z, zb = b.transform().position().z;
    if (za != zb) return za < zb;  // the camera looks down +z: smaller z is nearer
    return CompareTreeOrder(a.gameObject(), b.gameObject()) > 0;
}

WorldHitShape* WorldRaycaster::Raycast(Vec2 world) {
    WorldHitShape* top = nullptr;
    // One pass is enough for the topmost. A later shape replaces the current one only when
    // strictly above it, so on a full tie the one enabled first stays.
    for (WorldHitShape* s : registry())
        if (hittable(s, world) && (!top || Above(*s, *top))) top = s;
    return top;
}

void WorldRaycaster::RaycastAll(Vec2 world, std::vector<WorldHitShape*>& out) {
    out.clear();
    for (WorldHitShape* s : registry())
        if (hittable(s, world)) out.push_back(s);
    // Stable, so shapes that tie keep the order they were enabled in, and the first entry agrees
    // with Raycast.
    std::stable_sort(out.begin(), out.end(), [](const WorldHitShape* a, const WorldHitShape* b) { return Above(*a, *b); });
}

}  // namespace engine
