#pragma once
// A sprite drawn in world space under the transform chain (position, rotation, scale).
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/world/WorldRenderer.h"

namespace engine {

struct Sprite;
class SpriteMask;

enum class SpriteDrawMode {
    Simple,  // the sprite's own size: pixels / pixelsPerUnit
    Sliced,  // `size`, 9-sliced by the sprite's border
    Tiled,   // `size`, filled with whole sprites from the bottom-left, the last row and column cut
};

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Behaviour<SpriteRenderer, WorldDrawable> {
public:
    std::shared_ptr<Sprite> sprite;  // nothing is drawn without one
    Color color = Color::white();
    bool flipX = false, flipY = false;  // mirror about the object's origin
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // local units, for sliced and tiled
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Local size before the transform's scale.
    Vec2 localSize() const;
    // Unflipped rectangle in local space, the sprite's pivot at the origin.
    Rect localRect() const;
    // World corners of the picture: its bottom-left, top-left, top-right, bottom-right (a
    // flipped sprite has them mirrored).
    void worldCorners(Vec2 out[4]) const;
    // World axis-aligned bounds; empty at the object's position without a sprite.
    Rect bounds() const;

    void Draw(Renderer& renderer, const Camera2D& view) override;

private:
    Vec2 localPoint(Vec2 uv) const;  // uv 0..1 over localRect, flips applied
    Vec2 flipped(Vec2 local) const;
    void drawShape(Renderer& r, const Camera2D& view, const Sprite* s) const;
    void drawTiled(Renderer& r, const Camera2D& view) const;
    void drawMasked(Renderer& r, const Camera2D& view, const std::vector<SpriteMask*>& masks);
    // The sprite with alpha cleared where the masks say it is hidden, rebuilt when the sprite,
    // the masks, their placement relative to this one or the size on screen change. It has at
    // least the sprite's pixels and at most about one per output pixel more (capped), so a
    // small sprite stretched large still gets a smooth mask edge.
    const Sprite* maskedSprite(const std::vector<SpriteMask*>& masks, bool inside, Vec2 outputSize);

    struct MaskKey {
        std::vector<const void*> objects;  // sprite, masks and their sprites
        std::vector<float> values;         // flags, relative placements, mask shapes
        bool same(const MaskKey& o) const;
    };
    MaskKey maskKey_;
    std::shared_ptr<Sprite> masked_;
    bool warnedMaskMode_ = false;
};

}  // namespace engine
