#pragma once
// Shape that sprite renderers with a mask interaction are shown inside or outside of.
// Without a sprite the mask is the rectangle `size` around `pivot` in the object's local space;
// with one it is the sprite's pixels whose alpha is above alphaCutoff (at the sprite's world
// size and pivot). Masks are global: a mask affects every masked renderer in its sorting range
// (all of them unless a custom range is set), wherever that renderer sits in the hierarchy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Sprite;

class SpriteMask : public Behaviour<SpriteMask> {
public:
    std::shared_ptr<Sprite> sprite;
    Vec2 size{1, 1};            // rectangle masks, local units
    Vec2 pivot{0.5f, 0.5f};     // rectangle masks, 0..1 of size
    float alphaCutoff = 0.2f;

    // Custom range: the mask affects renderers sorted after (back layer, back order) and up to
    // and including (front layer, front order).
    bool customRange = false;
    std::string frontSortingLayer = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayer = "Default";
    int backSortingOrder = 0;

    bool affects(int layerIndex, int sortingOrder) const;
    // Whether a point in the mask object's local space is inside the mask shape.
    bool coversLocal(Vec2 local) const;
    bool coversWorld(Vec2 world) const;
    // The shape's rectangle in local space (the sprite's for sprite masks).
    Rect localRect() const;
    // A rectangle mask whose world shape is an axis-aligned rectangle (no rotation other than
    // quarter turns) gives that rectangle; clip rects can do the masking then.
    bool axisAlignedWorldRect(Rect& out) const;

    static const std::vector<SpriteMask*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
