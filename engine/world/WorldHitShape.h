#pragma once
// The shape a world object takes the pointer with. The event system raycasts these in the input
// phase when no UI graphic is under the pointer, through the main camera, and sends the usual
// pointer events (press, release, click, enter, exit, drags, scroll) to the first handler at or
// above the hit object. The topmost shape wins: sorting layer, then sorting order, then the
// nearer z, then the later object in the tree, as drawing orders them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class HitShapeKind {
    SpriteAlpha,  // the sprite renderer beside it, where the sprite's alpha is above alphaCutoff
    Rect,         // `size` around `offset`
    Circle,       // `radius` around `offset`
    Polygon,      // `points` (even-odd rule, so concave outlines work)
    Collider,     // the 2D physics collider beside it, as the physics world built it
};

class WorldHitShape : public Behaviour<WorldHitShape> {
public:
    HitShapeKind kind = HitShapeKind::SpriteAlpha;
    float alphaCutoff = 0.1f;
    // Local units, before the transform's scale and rotation.
    Vec2 offset;
    Vec2 size{1, 1};
    float radius = 0.5f;
    std::vector<Vec2> points;
    // Sorting of a shape with no renderer on its object; with one, the renderer's sorting
    // applies, so what is drawn on top is hit first.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    bool ContainsLocalPoint(Vec2 local) const;
    bool ContainsWorldPoint(Vec2 world) const;
    int effectiveSortingLayer() const;
    int effectiveSortingOrder() const;

    static const std::vector<WorldHitShape*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool colliderHit(Vec2 world) const;
};

class WorldRaycaster {
public:
    // Topmost active shape containing a world point, or null. Shapes under a PointerFollow (a
    // dragged copy) take no raycasts.
    static WorldHitShape* Raycast(Vec2 world);
    // Every such shape, topmost first (fills `out`, cleared first).
    static void RaycastAll(Vec2 world, std::vector<WorldHitShape*>& out);
    // True when `a` is drawn over `b`.
    static bool Above(const WorldHitShape& a, const WorldHitShape& b);
};

}  // namespace engine
