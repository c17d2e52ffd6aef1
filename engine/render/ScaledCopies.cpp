/*
 * Blends recorded quads onto a software surface from pixels scaled earlier. The first sight of a
 * quad only records it; in a later frame make finds which source pixel lands where by letting
 * SDL's software renderer draw a picture of pixel numbers, and blend then tints and composites the
 * result. The frame counter drives both the making and the dropping of copies, so frameStarted
 * must run between frames. The byte count is raised in make and must fall by the same amount when
 * a copy goes.
 */
#include "engine/render/ScaledCopies.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/Texture.h"

namespace engine {

// Colour and cut are left out on purpose: a new tint or a partial redraw still finds the same
// copy. Positions are compared exactly, so a quad moved by a fraction of a pixel counts as a new
// one. The clip rectangle matters only while clipping is on.
bool ScaledCopies::sameKey(const Copy& c, const Draw& d) {
    const Draw& k = c.key;
    if (k.source != d.source || k.greyscale != d.greyscale || k.serial != d.serial || k.clipOn != d.clipOn) return false;
    if (d.clipOn && (k.clip.x != d.clip.x || k.clip.y != d.clip.y || k.clip.w != d.clip.w || k.clip.h != d.clip.h))
        return false;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex &a = c.vertices[i], &b = d.vertices[i];
        if (a.position.x != b.position.x || a.position.y != b.position.y || a.tex_coord.x != b.tex_coord.x ||
            a.tex_coord.y != b.tex_coord.y)
            return false;
    }
    return std::equal(c.indices, c.indices + 6, d.indices);
}

bool ScaledCopies::draw(const Draw& d, SDL_Surface* target) {
    if (!d.source || !target) return false;
    auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return sameKey(c, d); });
    if (it == copies_.end()) {
        Copy c;
        c.key = d;
        std::copy(d.vertices, d.vertices + 4, c.vertices);
        std::copy(d.indices, d.indices + 6, c.indices);
        // The pointers belong to the caller, so the copy keeps its own arrays and drops them. Code
        // working on a stored copy must read c.vertices and c.indices, not the key's.
        c.key.vertices = nullptr, c.key.indices = nullptr;
        c.firstSeen = c.lastUsed = frame_;
        copies_.push_back(std::move(c));
        return false;
    }
    Copy& c = *it;
    c.lastUsed = frame_;
    // One attempt per entry: a failure is remembered until the entry is dropped. The frame test
    // keeps a quad drawn twice within its first frame from being scaled at once.
    if (!c.ready && !c.failed && c.firstSeen < frame_) c.failed = !make(c, target);
    if (!c.ready) return false;
    SDL_Rect span = c.rect;
    // A cut that misses the copy means there is nothing to blend, which still counts as drawn;
    // returning false would make the caller draw it.
    if (d.cut && !SDL_IntersectRect(&c.rect, d.cut, &span)) return true;
    blend(c, d.vertices[0].color, span, target);
    return true;
}

// A quad not yet recorded gives false. Asking does not mark the copy as used; keep does that.
bool ScaledCopies::cutsExactly(const Draw& d) const {
    auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return sameKey(c, d); });
    return it != copies_.end() && (it->ready || it->oneToOne);
}

void ScaledCopies::keep(const Draw& d) {
    auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return sameKey(c, d); });
    if (it != copies_.end()) it->lastUsed = frame_;
}

void ScaledCopies::frameStarted() {
    ++frame_;
    // With frame_ just raised to 7, a copy last used in frame 6 stays and one from frame 5 goes.
    auto stale = [&](const Copy& c) { return c.lastUsed < frame_ - 1; };
    // The bytes are taken off before remove_if, which moves entries about and leaves their vectors
    // unreliable. Uniform copies hold no pixels and take off nothing, just as they added nothing.
    for (const Copy& c : copies_)
        if (stale(c)) bytes_ -= c.pixels.size() * 8;
    copies_.erase(std::remove_if(copies_.begin(), copies_.end(), stale), copies_.end());
}

void ScaledCopies::clear() {
    copies_.clear();
    bytes_ = 0;
    freeScratch();
}

// Draws a picture of pixel numbers with the recorded quad onto a scratch surface: each pixel it
// covers names the source pixel the scaler picked for it.
bool ScaledCopies::make(Copy& c, SDL_Surface* target) {
    const Texture& src = *c.key.source;
    const int tw = src.width(), th = src.height();
    // A pixel number has 24 bits, the top byte being kept to mark coverage. A 4096 by 4096 source
    // is just too big; 4096 by 4095 fits.
    if (tw <= 0 || th <= 0 || size_t(tw) * th >= (1u << 24)) return false;
    float x0 = c.vertices[0].position.x, x1 = x0, y0 = c.vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : c.vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    // Quads reaching past the target take the scaler's clipped path; those are left to it.
    if (x0 < 0 || y0 < 0 || x1 > float(target->w) || y1 > float(target->h)) return false;
    // Moved by whole pixels onto a scratch surface with a margin, so rounding stays the same.
    const int ox = int(std::floor(x0)) - 2, oy = int(std::floor(y0)) - 2;
    // For a quad from 10.5 to 20.25, ox is 8 and sw is 15: it lands at 2.5 to 12.25, with the same
    // fractions and at least two free pixels on each side.
    const int sw = int(std::ceil(x1)) - ox + 2, sh = int(std::ceil(y1)) - oy + 2;
    // Eight bytes a pixel: four for the scaled pixels and four for their tinted form. The margin
    // is counted too, so the check errs on the high side.
    if (size_t(sw) * sh * 8 + bytes_ > budget_) return false;

    // This may replace the scratch surface and its renderer, so both members are read only after
    // it.
    SDL_Texture* numbers = numbersFor(sw, sh, tw, th);
    bool ok = numbers != nullptr;
    SDL_Surface* scratch = scratch_;
    if (ok) {
        SDL_Renderer* r = scratchRenderer_;
        SDL_Rect area{0, 0, sw, sh};
        // The renderer leaves its last clip on the surface, which the fill would obey.
        SDL_SetClipRect(scratch, nullptr);
        // Zero means not covered, so numbers left from an earlier quad must go first.
        SDL_FillRect(scratch, &area, 0);
        SDL_Rect clip{c.key.clip.x - ox, c.key.clip.y - oy, c.key.clip.w, c.key.clip.h};
        SDL_RenderSetClipRect(r, c.key.clipOn ? &clip : nullptr);
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = c.vertices[i];
            v[i].position.x -= float(ox), v[i].position.y -= float(oy);
            // Opaque white leaves the numbers unchanged; with the quad's own tint they would name
            // other pixels.
            v[i].color = {255, 255, 255, 255};
        }
        SDL_RenderGeometry(r, numbers, v, 4, c.indices, 6);
        // SDL may queue draws, so the flush has to come before the surface's pixels are read.
        SDL_RenderFlush(r);
    }
    if (ok) {
        const auto at = [&](int x, int y) {
            return static_cast<const uint32_t*>(scratch->pixels)[size_t(y) * (scratch->pitch / 4) + x];
        };
        // The box starts inside out, so bx1 is still -1 if no pixel was covered, for instance when
        // the clip hides the whole quad.
        int bx0 = sw, by0 = sh, bx1 = -1, by1 = -1;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                if (at(x, y) >> 24) bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
        ok = bx1 >= 0;
        // A quad the scaler found to be 1:1 after rounding takes its plain blitter, whose
        // arithmetic differs; it is cheap anyway.
        if (ok) {
            int sx0 = tw, sy0 = th, sx1 = -1, sy1 = -1;
            for (int y = by0; y <= by1; ++y)
                for (int x = bx0; x <= bx1; ++x)
                    if (const uint32_t m = at(x, y); m >> 24) {
                        // Numbers run along the rows: in a source 100 wide, 250 is column 50 of
                        // row 2.
                        const int sx = int(m & 0xFFFFFF) % tw, sy = int(m & 0xFFFFFF) / tw;
                        sx0 = std::min(sx0, sx), sx1 = std::max(sx1, sx), sy0 = std::min(sy0, sy), sy1 = std::max(sy1, sy);
                    }
            // Equal spans on both axes mean 1:1, say source columns 0 to 31 on 32 target columns
            // and the same downwards. The attempt then counts as failed, but oneToOne still lets
            // cutsExactly accept the quad.
            ok = sx1 - sx0 != bx1 - bx0 || sy1 - sy0 != by1 - by0;
            c.oneToOne = !ok;
        }
        if (ok) {
            // Back from scratch to target coordinates.
            c.rect = {bx0 + ox, by0 + oy, bx1 - bx0 + 1, by1 - by0 + 1};
            c.pixels.assign(size_t(c.rect.w) * c.rect.h, 0);
            src.readPixelsOnce([&](const uint8_t* px) {
                for (int y = 0; y < c.rect.h; ++y)
                    for (int x = 0; x < c.rect.w; ++x) {
                        const uint32_t m = at(bx0 + x, by0 + y);
                        if (m >> 24)
                            c.pixels[size_t(y) * c.rect.w + x] = Texture::ToArgb(px + size_t(m & 0xFFFFFF) * 4, c.key.greyscale);
                    }
            });
            // A zero pixel rules out uniform because it stands for a gap, which must not be
            // filled. A covered source pixel that is itself zero is stored the ordinary way.
            c.uniform = std::all_of(c.pixels.begin(), c.pixels.end(), [&](uint32_t p) { return p == c.pixels.front(); }) &&
                        std::none_of(c.pixels.begin(), c.pixels.end(), [](uint32_t p) { return p == 0; });
            if (c.uniform) {
                c.uniformPixel = c.pixels.front();
                c.pixels = {};
            }
            // Charged for both buffers now, though prepared is filled only at the first blend. For
            // a uniform copy pixels is already empty and the charge is zero.
            bytes_ += c.pixels.size() * 8;  // and as prepared for its tint
            c.ready = true;
        }
    }
    return ok;
}

// The scratch surface grows in each direction and does not shrink: 300 by 40 followed by a need
// for 100 by 200 gives 300 by 200. Growing also discards the number pictures, since textures
// belong to the renderer that made them.
SDL_Texture* ScaledCopies::numbersFor(int sw, int sh, int tw, int th) {
    if (!scratch_ || scratch_->w < sw || scratch_->h < sh) {
        const int w = std::max(sw, scratch_ ? scratch_->w : 0), h = std::max(sh, scratch_ ? scratch_->h : 0);
        freeScratch();
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        scratchRenderer_ = scratch_ ? SDL_CreateSoftwareRenderer(scratch_) : nullptr;
        if (!scratchRenderer_) return nullptr;
        SDL_SetRenderDrawBlendMode(scratchRenderer_, SDL_BLENDMODE_BLEND);
    }
    for (const Numbers& n : numbers_)
        if (n.w == tw && n.h == th) return n.texture;
    SDL_Texture* t = SDL_CreateTexture(scratchRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (!t) return nullptr;
    std::vector<uint32_t> ids(size_t(tw) * th);
    // The full alpha byte marks coverage and makes blending store the number whole over the zeroed
    // scratch.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = 0xFF000000u | uint32_t(i);
    SDL_UpdateTexture(t, nullptr, ids.data(), tw * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Filtering would average neighbouring numbers into one that names an unrelated pixel.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    numbers_.push_back({tw, th, t});
    return t;
}

void ScaledCopies::freeScratch() {
    // Order matters: textures go before their renderer, and the renderer before the surface it
    // draws on.
    for (const Numbers& n : numbers_) SDL_DestroyTexture(n.texture);
    numbers_.clear();
    if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratchRenderer_ = nullptr, scratch_ = nullptr;
}

ScaledCopies::~ScaledCopies() { freeScratch(); }

namespace {
// x / 255 for x up to 255 * 255, without a division.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The software scaler's own arithmetic: tint, then straight alpha over the target, each product
// divided by 255 and truncated.
uint32_t tinted(uint32_t sp, SDL_Color t) {
    // With a white tint, 0x80FF8000 becomes 0x80804000: alpha stays 128, red 255 drops to 128 and
    // green 128 to 64.
    uint32_t sr = div255(((sp >> 16) & 0xFF) * t.r), sg = div255(((sp >> 8) & 0xFF) * t.g);
    uint32_t sb = div255((sp & 0xFF) * t.b), sa = div255((sp >> 24) * t.a);
    if (sa < 255) sr = div255(sr * sa), sg = div255(sg * sa), sb = div255(sb * sa);
    return sa << 24 | sr << 16 | sg << 8 | sb;
}

// A premultiplied pixel over a target pixel.
inline uint32_t over(uint32_t sp, uint32_t dp) {
    // No channel can carry into the next: a premultiplied channel is at most its alpha, and the
    // target's share is at most 255 minus that alpha. 0x80804000 over opaque white gives
    // 0xFFFFBF7F.
    const uint32_t k = 255 - (sp >> 24);
    const uint32_t da = div255((dp >> 24) * k) + (sp >> 24), dr = div255(((dp >> 16) & 0xFF) * k) + ((sp >> 16) & 0xFF);
    const uint32_t dg = div255(((dp >> 8) & 0xFF) * k) + ((sp >> 8) & 0xFF), db = div255((dp & 0xFF) * k) + (sp & 0xFF);
    return da << 24 | dr << 16 | dg << 8 | db;
}

// Row y of the target (its own coordinates) from column x on.
uint32_t* row(SDL_Surface* target, int x, int y) {
    // The pitch is in bytes, so the row offset is added before the cast, while x counts four-byte
    // pixels.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + size_t(y) * target->pitch) + x;
}

#if defined(__SSE2__)
// `over` on four pixels at once, in 16-bit lanes: every product fits (255 * 255), and so does
// div255's sum, so the result is the same to the bit.
inline __m128i div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

inline __m128i over4(__m128i sp, __m128i dp) {
    const __m128i zero = _mm_setzero_si128();
    __m128i k = _mm_srli_epi32(sp, 24);
    // Spreads each pixel's inverse alpha over its four channel lanes: 0x80 becomes 0x00800080,
    // then 0x007F007F, and the unpacking doubles that to match the widened target bytes.
    k = _mm_or_si128(k, _mm_slli_epi32(k, 16));
    k = _mm_sub_epi16(_mm_set1_epi16(255), k);
    const __m128i klo = _mm_unpacklo_epi32(k, k), khi = _mm_unpackhi_epi32(k, k);
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), klo));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), khi));
    // The byte addition would wrap on overflow, so it relies on sp being premultiplied.
    return _mm_add_epi8(_mm_packus_epi16(lo, hi), sp);
}
#endif

// A run of premultiplied pixels over the target's. Clear pixels leave the target as it is and
// opaque ones replace it, which is what `over` gives them too.
void overRun(const uint32_t* s, uint32_t* d, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= n; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        // The mask has one bit per byte, so 0xFFFF means that all four pixels passed the test.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alpha), alpha));
        if (opaque == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
            continue;
        }
        // Skipping is exact because tinted leaves zero colour wherever alpha is zero. Mixed groups
        // go through over4.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alpha), _mm_setzero_si128())) == 0xFFFF) continue;
        __m128i* at = reinterpret_cast<__m128i*>(d + x);
        _mm_storeu_si128(at, over4(sp, _mm_loadu_si128(at)));
    }
#endif
    // The last pixels of a run, two for a run of ten, or the whole run without SSE2.
    for (; x < n; ++x) {
        const uint32_t sp = s[x], sa = sp >> 24;
        if (sa == 255) d[x] = sp;
        else if (sa != 0) d[x] = over(sp, d[x]);
    }
}

// One translucent premultiplied pixel over a run of the target's.
void overRunUniform(uint32_t sp, uint32_t* d, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i s4 = _mm_set1_epi32(int(sp));
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(d + x);
        _mm_storeu_si128(at, over4(s4, _mm_loadu_si128(at)));
    }
#endif
    for (; x < n; ++x) d[x] = over(sp, d[x]);
}
}  // namespace

// The tinted, premultiplied pixels are kept for the next frame.
void ScaledCopies::prepare(Copy& c, SDL_Color t) {
    // The tint is stored with the pixels so that blend can tell when they are out of date.
    c.tint = t;
    c.prepared.resize(c.pixels.size());
    for (size_t i = 0; i < c.pixels.size(); ++i) c.prepared[i] = tinted(c.pixels[i], t);
}

void ScaledCopies::blendUniform(const Copy& c, SDL_Color t, const SDL_Rect& span, SDL_Surface* target) {
    // One tinting serves the whole rectangle, so nothing is cached. An opaque result needs no
    // reading of the target and becomes a plain fill.
    const uint32_t sp = tinted(c.uniformPixel, t), sa = sp >> 24;
    if (sa == 0) return;
    for (int y = span.y; y < span.y + span.h; ++y) {
        uint32_t* d = row(target, span.x, y);
        if (sa == 255) std::fill(d, d + span.w, sp);
        else overRunUniform(sp, d, span.w);
    }
}

void ScaledCopies::blend(Copy& c, SDL_Color t, const SDL_Rect& span, SDL_Surface* target) {
    if (c.uniform) {
        blendUniform(c, t, span, target);
        return;
    }
    // The size test catches the first blend, when prepared is still empty. A quad that changes
    // colour every frame pays for tinting again, but not for scaling.
    if (c.prepared.size() != c.pixels.size() || t.r != c.tint.r || t.g != c.tint.g || t.b != c.tint.b || t.a != c.tint.a)
        prepare(c, t);
    for (int y = span.y; y < span.y + span.h; ++y) {
        // The span is in target coordinates and must lie inside c.rect, which draw ensures by
        // intersecting. With the copy at 10, 20 and 50 wide, a span starting at 15, 22 begins at
        // pixel 105.
        const uint32_t* s = c.prepared.data() + size_t(y - c.rect.y) * c.rect.w + (span.x - c.rect.x);
        overRun(s, row(target, span.x, y), span.w);
    }
}

}  // namespace engine
