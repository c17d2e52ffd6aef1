/*
 * Draws a sprite by taking its local rectangle through the flips, the world transform and the view
 * into a quad, a 9-slice or a tile mesh. With a mask interaction set, Draw first collects the
 * masks that apply to its sorting position. A single axis-aligned rectangle mask is done with clip
 * rects in every draw mode; otherwise a simple sprite is drawn from a copy with its hidden pixels
 * cleared, cached until its key or the needed size changes. Draw returns early without a sprite,
 * and the drawing helpers rely on that when they dereference it.
 */
#include "engine/world/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/world/SpriteMask.h"

namespace engine {
namespace {
// Beyond this many tiles the sprite is far too small for its area; the rest is left empty.
constexpr int kMaxTiles = 16384;
// Placements closer than this count as unchanged, so float noise from a moving parent shared by
// a sprite and its mask does not rebuild the masked picture every frame.
constexpr float kKeyTolerance = 1e-4f;
// Largest side of a masked picture built larger than its sprite.
constexpr int kMaxMaskedSide = 2048;

void toLogical(const Camera2D& view, const Vec2 world[4], Vec2 out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = view.worldToLogical(world[i]);
}
}  // namespace

Vec2 SpriteRenderer::localSize() const {
    // Sliced and tiled renderers have this size even without a sprite; a simple one without a
    // sprite has size zero.
    if (drawMode != SpriteDrawMode::Simple) return size;
    return sprite ? sprite->worldSize() : Vec2{};
}

Rect SpriteRenderer::localRect() const {
    const Vec2 s = localSize();
    const Vec2 p = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

// Mirrors about the pivot, not the middle of the picture: with pivot x 0.25 and width 4 the
// rectangle spans -1 to 3, and flipX makes that -3 to 1.
Vec2 SpriteRenderer::flipped(Vec2 p) const { return {flipX ? -p.x : p.x, flipY ? -p.y : p.y}; }

Vec2 SpriteRenderer::localPoint(Vec2 uv) const {
    const Rect r = localRect();
    return flipped({r.x + uv.x * r.w, r.y + uv.y * r.h});
}

void SpriteRenderer::worldCorners(Vec2 out[4]) const {
    static const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Affine2 m = transform().localToWorld();
    for (int i = 0; i < 4; ++i) out[i] = m.apply(localPoint(uv[i]));
}

Rect SpriteRenderer::bounds() const {
    if (drawMode == SpriteDrawMode::Simple && !sprite) return {transform().position().x, transform().position().y, 0, 0};
    Vec2 c[4];
    worldCorners(c);
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::Draw(Renderer& r, const Camera2D& view) {
    if (!sprite || color.a <= 0) return;
    if (maskInteraction == SpriteMaskInteraction::None) {
        drawShape(r, view, sprite.get());
        return;
    }
    std::vector<SpriteMask*> masks;
    const int layer = sortingLayerIndex();
    for (SpriteMask* m : SpriteMask::All())
        if (!m->destroyed() && m->isActiveAndEnabled() && m->affects(layer, sortingOrder)) masks.push_back(m);
    // With no mask in range nothing counts as covered, so an inside-only sprite vanishes and an
    // outside-only one shows whole.
    if (masks.empty()) {
        if (maskInteraction == SpriteMaskInteraction::VisibleOutsideMask) drawShape(r, view, sprite.get());
        return;
    }
    drawMasked(r, view, masks);
}

void SpriteRenderer::drawShape(Renderer& r, const Camera2D& view, const Sprite* s) const {
    Vec2 world[4], q[4];
    switch (drawMode) {
        case SpriteDrawMode::Simple:
            worldCorners(world);
            toLogical(view, world, q);
            r.drawQuad(s, q, color);
            break;
        case SpriteDrawMode::Sliced: {
            worldCorners(world);
            toLogical(view, world, q);
            // Borders keep their world size (sprite pixels / pixels per unit, times the scale).
            const Affine2 m = transform().localToWorld();
            // The square root of the area factor gives one scale for both axes, so borders stay
            // even under a non-uniform scale: a scale of 4 by 1 gives 2.
            const float scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
            const float logicalPerUnit = view.pixelsPerUnit() * scale;
            if (logicalPerUnit <= 0) return;
            r.drawSliced(s, q, color, Renderer::kReferencePixelsPerUnit / logicalPerUnit);
            break;
        }
        case SpriteDrawMode::Tiled:
            // Draws the renderer's own sprite and ignores `s`. That holds because a masked copy is
            // only ever passed in Simple mode.
            drawTiled(r, view);
            break;
    }
}

void SpriteRenderer::drawTiled(Renderer& r, const Camera2D& view) const {
    const Vec2 tile = sprite->worldSize();
    const Rect rect = localRect();
    if (tile.x <= 0 || tile.y <= 0 || rect.w <= 0 || rect.h <= 0) return;
    // The small subtraction absorbs float noise: a width of 3.00001 tiles gives 3 columns, not a
    // fourth one that is a sliver.
    const int nx = int(std::ceil(rect.w / tile.x - 1e-4f)), ny = int(std::ceil(rect.h / tile.y - 1e-4f));
    // Multiplied as double because the product of two large counts could overflow int.
    if (double(nx) * ny > kMaxTiles) {
        Log::warning("SpriteRenderer: '" + gameObject()->path() + "' needs more than " + std::to_string(kMaxTiles) +
                     " tiles; not drawn");
        return;
    }
    const Affine2 m = transform().localToWorld();
    auto at = [&](float x, float y) { return view.worldToLogical(m.apply(flipped({x, y}))); };
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(size_t(nx) * ny * 4);
    idx.reserve(size_t(nx) * ny * 6);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const float x0 = rect.x + i * tile.x, y0 = rect.y + j * tile.y;
            // The last column and row stop at the rectangle's edge, and the texture span shrinks
            // with them. With tiles 1 wide over a width of 2.5, the third tile runs from 2 to 2.5
            // and u is 0.5, so the picture is cut rather than squeezed.
            const float x1 = std::min(x0 + tile.x, rect.x + rect.w), y1 = std::min(y0 + tile.y, rect.y + rect.h);
            const float u = (x1 - x0) / tile.x, w = (y1 - y0) / tile.y;
            const int b = int(v.size());
            // From the top-left round, as Renderer::drawQuad emits quads.
            v.push_back({at(x0, y1), color, {0, w}});
            v.push_back({at(x1, y1), color, {u, w}});
            v.push_back({at(x1, y0), color, {u, 0}});
            v.push_back({at(x0, y0), color, {0, 0}});
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
        }
    r.drawTriangles(sprite.get(), v, idx);
}

void SpriteRenderer::drawMasked(Renderer& r, const Camera2D& view, const std::vector<SpriteMask*>& masks) {
    const bool inside = maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    Rect world;
    if (masks.size() == 1 && masks[0]->axisAlignedWorldRect(world)) {
        // The logical canvas is y down, so the world minimum corner does not map to the logical
        // minimum; the corners are put in order again below.
        const Vec2 a = view.worldToLogical(world.min()), b = view.worldToLogical(world.max());
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        if (inside) {
            r.pushClipRect({x0, y0, x1 - x0, y1 - y0});
            drawShape(r, view, sprite.get());
            r.popClipRect();
            return;
        }
        // Outside: the bands above, below, left and right of the rectangle.
        const Vec2 s = r.logicalSize();
        // The top and bottom bands take the full width and the side bands only the height between
        // them, so no band overlaps another and a translucent sprite is not blended twice. On a
        // 100 by 200 canvas with a mask from (20, 50) to (60, 90), the side bands are 20 and 40
        // wide and both 40 high.
        const Rect bands[4] = {{0, 0, s.x, y0}, {0, y1, s.x, s.y - y1}, {0, y0, x0, y1 - y0}, {x1, y0, s.x - x1, y1 - y0}};
        for (const Rect& band : bands) {
            if (band.w <= 0 || band.h <= 0) continue;
            r.pushClipRect(band);
            drawShape(r, view, sprite.get());
            r.popClipRect();
        }
        return;
    }
    if (drawMode != SpriteDrawMode::Simple) {
        if (!warnedMaskMode_)
            Log::warning("SpriteRenderer: '" + gameObject()->path() +
                         "': only simple sprites follow sprite-shaped or several masks; drawn unmasked");
        warnedMaskMode_ = true;
        drawShape(r, view, sprite.get());
        return;
    }
    Vec2 world4[4], q[4];
    worldCorners(world4);
    toLogical(view, world4, q);
    // Corner 0 to 3 is the bottom edge and 0 to 1 the left edge, so this measures the picture's
    // width and height in output pixels even when it is rotated.
    const Vec2 onScreen = Vec2{Vec2::distance(q[0], q[3]), Vec2::distance(q[0], q[1])} * r.scaleFactor();
    if (const Sprite* s = maskedSprite(masks, inside, onScreen)) drawShape(r, view, s);
}

bool SpriteRenderer::MaskKey::same(const MaskKey& o) const {
    if (objects != o.objects || values.size() != o.values.size()) return false;
    // The stored key is replaced only on a rebuild, so slow drift adds up against it and does
    // trigger a rebuild once it passes the tolerance.
    for (size_t i = 0; i < values.size(); ++i)
        if (std::abs(values[i] - o.values[i]) > kKeyTolerance) return false;
    return true;
}

const Sprite* SpriteRenderer::maskedSprite(const std::vector<SpriteMask*>& masks, bool inside, Vec2 onScreen) {
    const Sprite& src = *sprite;
    const Texture* tex = src.texture.get();
    if (!tex) return nullptr;
    const Affine2 toWorld = transform().localToWorld();
    std::vector<Affine2> rel;
    MaskKey key;
    key.objects.push_back(&src);
    key.objects.push_back(tex);
    key.values = {inside ? 1.f : 0.f, flipX ? 1.f : 0.f, flipY ? 1.f : 0.f};
    for (SpriteMask* m : masks) {
        // Using the relative placement keeps the key steady while sprite and mask move together,
        // and takes each pixel to mask space with one transform.
        rel.push_back(m->transform().worldToLocal() * toWorld);  // this sprite's local -> mask local
        const Affine2& a = rel.back();
        const Rect lr = m->localRect();
        key.objects.push_back(m);
        key.objects.push_back(m->sprite.get());
        key.values.insert(key.values.end(), {a.a, a.b, a.c, a.d, a.tx, a.ty, m->alphaCutoff, lr.x, lr.y, lr.w, lr.h});
    }
    // The region is cut to the texture's bounds so that the pixel reads below stay inside the
    // buffer.
    const int x0 = std::clamp(int(std::floor(src.region.x)), 0, tex->width());
    const int y0 = std::clamp(int(std::floor(src.region.y)), 0, tex->height());
    const int sw = std::min(int(std::lround(src.region.w)), tex->width() - x0);
    const int sh = std::min(int(std::lround(src.region.h)), tex->height() - y0);
    if (sw <= 0 || sh <= 0) return nullptr;
    // Never below the sprite's own pixels, and capped only when growing: a 64 pixel wide sprite
    // shown 300.2 wide gets 301, one shown 5000 wide gets 2048, and a 4096 wide sprite keeps 4096.
    const int w = std::clamp(int(std::ceil(onScreen.x)), sw, std::max(sw, kMaxMaskedSide));
    const int h = std::clamp(int(std::ceil(onScreen.y)), sh, std::max(sh, kMaxMaskedSide));
    // A picture somewhat larger or smaller than needed still looks right; scale tweens would
    // otherwise rebuild it every frame.
    auto fits = [](int have, int need) { return have * 10 >= need * 7 && have * 10 <= need * 15; };
    if (masked_ && key.same(maskKey_)) {
        const Rect& had = masked_->region;
        if ((int(had.w) == w || fits(int(had.w), w)) && (int(had.h) == h || fits(int(had.h), h))) return masked_.get();
    }

    const std::vector<uint8_t>& in = tex->pixels();
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Nearest-pixel scaling: with 4 source columns and 8 output columns, output column 5
            // reads source column 2.
            const int sx = x0 + std::min(x * sw / w, sw - 1), sy = y0 + std::min(y * sh / h, sh - 1);
            const uint8_t* p = &in[(size_t(sy) * tex->width() + sx) * 4];
            uint8_t* q = &out[(size_t(y) * w + x) * 4];
            std::copy(p, p + 4, q);
            if (q[3] == 0) continue;
            // Samples the pixel's centre. Rows run from the top and uv from the bottom, hence the
            // 1 minus. The flips are applied here only to find where the pixel will appear; the
            // copied pixels stay unflipped because the quad's corners mirror them when drawn.
            const Vec2 local = localPoint({(x + 0.5f) / w, 1 - (y + 0.5f) / h});
            bool covered = false;
            // Several masks act as a union: the first one that covers the pixel settles it. Inside
            // mode then clears uncovered pixels and outside mode covered ones.
            for (size_t i = 0; i < masks.size() && !covered; ++i) covered = masks[i]->coversLocal(rel[i].apply(local));
            if (covered != inside) q[3] = 0;
        }
    // Only the picture is swapped. drawShape takes its corners from the original sprite, so the
    // larger region does not change the size in the world.
    auto s = std::make_shared<Sprite>(src);
    s->texture = std::make_shared<Texture>(src.name + " (masked)", w, h, std::move(out));
    s->region = {0, 0, float(w), float(h)};
    masked_ = std::move(s);
    maskKey_ = std::move(key);
    // Owned by masked_, so the pointer must not be kept past the next rebuild.
    return masked_.get();
}

}  // namespace engine
