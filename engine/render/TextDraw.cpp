// Renderer::drawText: glyph quads from the atlas, batched per atlas page.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace engine {

void Renderer::drawText(const TextLayout& layout, Vec2 boxTopLeft, Color tint) {
    Affine2 m;
    m.tx = boxTopLeft.x;
    m.ty = boxTopLeft.y;
    drawText(layout, m, tint);
}

namespace {
// A glyph landing within a pixel of its raster size, upright, is put on whole pixels at exactly
// that size: sampled 1:1 it keeps every column of its strokes, where a quad a fraction smaller
// would drop some (thin, spaced-out letters at small sizes) and one a fraction larger double some.
void snapToRaster(SDL_FPoint (&p)[4], float rasterW, float rasterH) {
    const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
    const float w = p[1].x - p[0].x, h = p[3].y - p[0].y;
    if (!upright || w <= 0 || h <= 0 || std::abs(w - rasterW) >= 1 || std::abs(h - rasterH) >= 1) return;
    const float x0 = std::round(p[0].x), y0 = std::round(p[0].y);
    p[0] = {x0, y0}, p[1] = {x0 + rasterW, y0}, p[2] = {x0 + rasterW, y0 + rasterH}, p[3] = {x0, y0 + rasterH};
}
}  // namespace

void Renderer::drawText(const TextLayout& layout, const Affine2& m, Color tint) {
    if (!renderer_ || clipEmpty_ || !layout.font || tint.a <= 0) return;
    // Rasterise at the size the glyphs will cover on the output, so text stays sharp when scaled.
    const float k = std::sqrt(std::abs(m.a * m.d - m.b * m.c)) * scale_;
    if (k <= 0) return;
    GlyphAtlas& atlas = GlyphAtlas::Get();
    const bool outlined = layout.outline.has_value() && layout.outline->a > 0 && layout.outlineWidth > 0;
    const int outlinePx = outlined ? std::max(1, int(std::lround(layout.outlineWidth * k))) : 0;

    // Which atlas glyph each laid glyph uses, and where it sits in the box, is looked up once per
    // layout and raster size; colours are read at each draw (labels recolour in place).
    GlyphDrawCache& cache = layout.drawCache;
    const auto rasterOf = [k](int fontSize) {
        return std::clamp(int(std::lround(fontSize * k)), 1, GlyphAtlas::kMaxRasterSize);
    };
    const size_t glyphCount = layout.glyphCount();
    bool valid = cache.outlinePx == outlinePx && cache.atlasGeneration == atlas.generation() &&
                 cache.glyphCount == glyphCount;
    for (size_t i = 0; valid && i < cache.rasters.size(); ++i)
        valid = rasterOf(cache.rasters[i].first) == cache.rasters[i].second;
    if (!valid) {
        cache.entries.clear();
        cache.rasters.clear();
        for (int pass = outlined ? 0 : 1; pass < 2; ++pass)
            for (const TextLine& line : layout.lines)
                for (const LaidGlyph& g : line.glyphs) {
                    const FontChain* chain = layout.font;
                    bool synthetic = false;
                    if (g.bold) {
                        if (chain->boldVariant()) chain = chain->boldVariant();
                        else synthetic = true;
                    }
                    const int raster = rasterOf(g.fontSize);
                    if (std::none_of(cache.rasters.begin(), cache.rasters.end(),
                                     [&](const auto& r) { return r.first == g.fontSize; }))
                        cache.rasters.emplace_back(g.fontSize, raster);
                    const AtlasGlyph* a = atlas.glyph(*chain, g.cp, raster, synthetic, pass == 0 ? outlinePx : 0);
                    if (!a || a->w == 0) {
                        cache.entries.push_back({nullptr, 0, 0, 0, 0});
                        continue;
                    }
                    const float f = float(g.fontSize) / float(raster);  // box units per raster pixel
                    const float x0 = g.pos.x + a->left * f, y0 = g.baseline + a->top * f;
                    cache.entries.push_back({a, x0, y0, x0 + a->w * f, y0 + a->h * f});
                }
        // Lookups may have grown the atlas but never clear it; a later clear moves the generation.
        cache.outlinePx = outlinePx;
        cache.atlasGeneration = atlas.generation();
        cache.glyphCount = glyphCount;
    }

    glyphQuads_.clear();
    const float inv = 1.f / GlyphAtlas::kPageSize;
    size_t next = 0;
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        for (const TextLine& line : layout.lines) {
            for (const LaidGlyph& g : line.glyphs) {
                const GlyphDrawCache::Entry& e = cache.entries[next++];
                const AtlasGlyph* a = e.glyph;
                if (!a) continue;
                const Color c = (pass == 0 ? layout.outline->withAlpha(layout.outline->a * g.color.a) : g.color) * tint;
                glyphQuads_.push_back({a->page,
                                       {m.apply({e.x0, e.y0}), m.apply({e.x1, e.y0}), m.apply({e.x1, e.y1}),
                                        m.apply({e.x0, e.y1})},
                                       a->x * inv, a->y * inv, (a->x + a->w) * inv, (a->y + a->h) * inv, c});
            }
        }
    }
    if (glyphQuads_.empty()) return;

    // Outlines precede fills in the list; drawing runs of one page in list order keeps that.
    auto flush = [&](Texture* page, size_t from, size_t to) {
        SDL_Texture* tex = textureFor(*page, false);
        if (!tex) return;
        verts_.clear();
        indices_.clear();
        for (size_t i = from; i < to; ++i) {
            const GlyphQuad& q = glyphQuads_[i];
            const SDL_Color c{Color::to8(q.color.r), Color::to8(q.color.g), Color::to8(q.color.b), Color::to8(q.color.a)};
            const int base = int(verts_.size());
            const SDL_FPoint uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
            SDL_FPoint at[4];
            for (int j = 0; j < 4; ++j) at[j] = {q.p[j].x * scale_, q.p[j].y * scale_};
            snapToRaster(at, (q.u1 - q.u0) * GlyphAtlas::kPageSize, (q.v1 - q.v0) * GlyphAtlas::kPageSize);
            for (int j = 0; j < 4; ++j) verts_.push_back({at[j], c, uv[j]});
            for (int d : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + d);
        }
        submit(tex, lastSerial_, int(indices_.size()));
    };
    size_t from = 0;
    for (size_t i = 1; i <= glyphQuads_.size(); ++i)
        if (i == glyphQuads_.size() || glyphQuads_[i].page != glyphQuads_[from].page) {
            flush(glyphQuads_[from].page, from, i);
            from = i;
        }
}

}  // namespace engine
