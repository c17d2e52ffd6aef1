/*
 * Rasterises glyphs on demand and packs them into shared texture pages. A lookup in glyph() clamps
 * the request, returns the cached entry when there is one, and otherwise runs rasterise(), which
 * renders through SDL_ttf, crops to the inked pixels, optionally grows them, and asks place() for
 * a spot. Blank results are cached like drawn ones. Pages are not repacked and single glyphs are
 * not evicted: clear() drops everything at once and advances the generation.
 */
#include "engine/render/GlyphAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

// The outline takes bits 1 to 16 and the size starts at bit 17, so neither overlaps the bold bit.
// The final shift folds high bits into the low ones.
size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.chain);
    h = h * 0x9E3779B97F4A7C15ull ^ k.cp;
    h = h * 0x9E3779B97F4A7C15ull ^ (uint64_t(uint16_t(k.size)) << 17 | uint64_t(uint16_t(k.outline)) << 1 | k.bold);
    return size_t(h ^ (h >> 29));
}

// Entries point into the page textures, so glyphs and pages must go together.
void GlyphAtlas::clear() {
    glyphs_.clear();
    pages_.clear();
    ++generation_;
}

void GlyphAtlas::trim(size_t maxPages) {
    if (pages_.size() > maxPages) clear();
}

// Goes page by page: an existing shelf first, then a new shelf below the last one, and a new page
// only when no page has room. A shelf's height is fixed by the glyph that opens it. A shelf 40
// high takes padded heights 30 to 40, since 30 * 4 reaches 40 * 3.
bool GlyphAtlas::place(int w, int h, Page*& page, int& x, int& y) {
    const int pw = w + 1, ph = h + 1;  // one transparent pixel between neighbours for filtering
    if (pw > kPageSize || ph > kPageSize) return false;
    for (auto& p : pages_) {
        for (Shelf& s : p->shelves) {
            // Shelves take glyphs of similar height so little space goes to waste.
            if (ph <= s.height && ph * 4 >= s.height * 3 && s.x + pw <= kPageSize) {
                page = p.get(), x = s.x, y = s.y;
                s.x += pw;
                return true;
            }
        }
        if (p->nextY + ph <= kPageSize) {
            p->shelves.push_back({p->nextY, ph, pw});
            page = p.get(), x = 0, y = p->nextY;
            p->nextY += ph;
            return true;
        }
    }
    auto p = std::make_unique<Page>();
    p->texture = std::make_unique<Texture>("glyph atlas " + std::to_string(pages_.size()), kPageSize, kPageSize,
                                           std::vector<uint8_t>(size_t(kPageSize) * kPageSize * 4, 0));
    p->shelves.push_back({0, ph, pw});
    p->nextY = ph;
    page = p.get(), x = 0, y = 0;
    pages_.push_back(std::move(p));
    return true;
}

const AtlasGlyph* GlyphAtlas::glyph(const FontChain& chain, char32_t cp, int px, bool bold, int outline) {
    // Clamping before the key is built makes sizes 400 and 500 share one entry, and keeps both
    // numbers within int16_t.
    px = std::clamp(px, 1, kMaxRasterSize);
    outline = std::clamp(outline, 0, 64);
    const Key key{&chain, cp, int16_t(px), int16_t(outline), bold};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // References into an unordered_map survive rehashing, so pointers returned earlier stay valid
    // as glyphs are added.
    return &(glyphs_[key] = rasterise(chain, cp, px, bold, outline));
}

AtlasGlyph GlyphAtlas::rasterise(const FontChain& chain, char32_t cp, int px, bool bold, int outline) {
    AtlasGlyph g;
    const int face = chain.glyph(cp, px, bold).face;
    TTF_Font* font = chain.sized(face, px, bold);
    if (!font) return g;
    int minx = 0, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    // The surface starts at the line top; its origin sits right of any negative left bearing.
    const int xstart = std::max(0, -minx), ascent = TTF_FontAscent(font);
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // Start with an inverted box; if no pixel has alpha, x1 stays -1 and the glyph remains blank
    // with w == 0.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    SDL_LockSurface(argb);
    auto alpha = [&](int x, int y) {
        return uint8_t(static_cast<const uint32_t*>(
                           static_cast<const void*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch))[x] >>
                       24);
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alpha(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 >= 0) {
        const int iw = x1 - x0 + 1, ih = y1 - y0 + 1, w = iw + 2 * outline, h = ih + 2 * outline;
        mask_.assign(size_t(w) * h, 0);
        for (int y = 0; y < ih; ++y)
            for (int x = 0; x < iw; ++x) mask_[size_t(y + outline) * w + x + outline] = alpha(x0 + x, y0 + y);
        if (outline > 0) {
            // Grow the coverage by a disc: each pixel takes the strongest neighbour within the radius.
            grown_.assign(mask_.size(), 0);
            // With outline 2 the limit is 4: offset (1, 1) gives 2 and counts, (2, 1) gives 5 and
            // does not.
            const int r2 = outline * outline;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint8_t best = 0;
                    for (int dy = -outline; dy <= outline && best < 255; ++dy) {
                        int yy = y + dy;
                        if (yy < 0 || yy >= h) continue;
                        for (int dx = -outline; dx <= outline; ++dx) {
                            int xx = x + dx;
                            if (xx < 0 || xx >= w || dx * dx + dy * dy > r2) continue;
                            best = std::max(best, mask_[size_t(yy) * w + xx]);
                        }
                    }
                    grown_[size_t(y) * w + x] = best;
                }
            mask_.swap(grown_);
        }
        Page* page = nullptr;
        int ax = 0, ay = 0;
        if (place(w, h, page, ax, ay)) {
            auto& px4 = page->texture->mutablePixels();
            for (int y = 0; y < h; ++y) {
                uint8_t* row = px4.data() + (size_t(ay + y) * kPageSize + ax) * 4;
                for (int x = 0; x < w; ++x, row += 4) {
                    // Colour is white even at zero coverage, so blending between pixels of the
                    // glyph varies only alpha.
                    row[0] = row[1] = row[2] = 255;
                    row[3] = mask_[size_t(y) * w + x];
                }
            }
            page->texture->markDirty(ax, ay, w, h);
            // Surface column xstart and row ascent are the pen position. With ascent 20, first
            // inked row 5 and outline 3, top is -18, above the baseline.
            g = {page->texture.get(), ax, ay, w, h, float(x0 - xstart - outline), float(y0 - ascent - outline)};
        } else {
            // The blank glyph is still cached, so this is logged once per key until the next
            // clear.
            Log::warning("Glyph atlas: glyph " + std::to_string(uint32_t(cp)) + " at " + std::to_string(px) +
                         "px does not fit a page");
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return g;
}

}  // namespace engine
