/*
 * Builds sprites by sampling a window of a source picture and multiplying its alpha by a set of
 * masks. ComposeMaskedSprite turns the request into a byte key and looks it up; on a miss,
 * compose() resamples the masks to the output size, samples the source per pixel and wraps the
 * result in a new texture. Finished sprites sit in a least recently used cache with a byte budget,
 * resampled masks in a small separate list. Both keys contain texture addresses, so both caches
 * also hold weak references to tell a living texture from a new one at the same address.
 */
#include "engine/render/MaskedSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Bilinear reads over a sprite's region, pixel coordinates with y down from the region's top.
struct Sampler {
    // Null when there is nothing to read: too few pixels for the texture's size, or a region that
    // misses it. Both samplers then give transparent.
    const uint8_t* px = nullptr;
    int texW = 0;
    int x0 = 0, y0 = 0, w = 0, h = 0;  // region, clipped to the texture

    explicit Sampler(const Sprite& s) {
        const Texture& t = *s.texture;
        if (t.pixels().size() < size_t(t.width()) * t.height() * 4) return;
        px = t.pixels().data();
        texW = t.width();
        // Partly covered pixels count as inside: x 10.5 with width 4 spans pixels 10 to 14, so w
        // is 5.
        x0 = std::max(0, int(std::floor(s.region.x)));
        y0 = std::max(0, int(std::floor(s.region.y)));
        w = std::min(t.width(), int(std::ceil(s.region.x + s.region.w))) - x0;
        h = std::min(t.height(), int(std::ceil(s.region.y + s.region.h))) - y0;
        if (w <= 0 || h <= 0) px = nullptr;
    }
    // No bounds check: callers keep x within 0..w-1 and y within 0..h-1.
    const uint8_t* at(int x, int y) const { return px + (size_t(y0 + y) * texW + x0 + x) * 4; }

    // Alpha at normalized (u, v), v up; the edge pixels extend outwards.
    float alpha(float u, float v) const {
        if (!px) return 0;
        // Pixel centres lie at half steps: with w = 4, u = 0.5 gives fx = 1.5, midway between
        // pixels 1 and 2. The left index stops at w - 2, so the right edge reads pixel 3 with tx =
        // 1; a region one pixel wide uses that pixel twice.
        const float fx = std::clamp(u * w - 0.5f, 0.f, float(w - 1)), fy = std::clamp((1 - v) * h - 0.5f, 0.f, float(h - 1));
        const int ix = std::min(int(fx), w - 2 < 0 ? 0 : w - 2), iy = std::min(int(fy), h - 2 < 0 ? 0 : h - 2);
        const int jx = std::min(ix + 1, w - 1), jy = std::min(iy + 1, h - 1);
        const float tx = fx - ix, ty = fy - iy;
        const float top = at(ix, iy)[3] * (1 - tx) + at(jx, iy)[3] * tx;
        const float bottom = at(ix, jy)[3] * (1 - tx) + at(jx, jy)[3] * tx;
        return (top * (1 - ty) + bottom * ty) / 255.f;
    }

    // Colour at normalized (u, v); outside the region the picture is transparent. Colours are
    // weighted by alpha so transparent neighbours do not darken the edge.
    void rgba(float u, float v, float out[4]) const {
        out[0] = out[1] = out[2] = out[3] = 0;
        if (!px) return;
        // Not clamped, unlike alpha(): at u = 0 half the weight falls outside the region, so an
        // opaque edge fades to half alpha.
        const float fx = u * w - 0.5f, fy = (1 - v) * h - 0.5f;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const float tx = fx - ix, ty = fy - iy;
        float sum[3] = {0, 0, 0}, alphaSum = 0;
        // Bit 0 of k picks the column, bit 1 the row.
        for (int k = 0; k < 4; ++k) {
            const int x = ix + (k & 1), y = iy + (k >> 1);
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const float weight = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
            const uint8_t* p = at(x, y);
            const float a = p[3] * weight;
            for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
            alphaSum += a;
        }
        if (alphaSum <= 0) return;
        // Dividing by the alpha sum restores full colour: opaque red beside a transparent pixel at
        // equal weight gives red 255 with alpha 127.5.
        for (int c = 0; c < 3; ++c) out[c] = sum[c] / alphaSum;
        out[3] = alphaSum;
    }
};

// Output coordinates to the mask's own: undo the turn, then the mirror.
Vec2 maskCoords(const AlphaMask& m, float u, float v) {
    // The remainder of a negative number is negative in C++, so -1 turn is brought to 3.
    for (int t = ((m.quarterTurns % 4) + 4) % 4; t > 0; --t) {
        const float mu = v, mv = 1 - u;  // a counter-clockwise turn moved (mu, mv) to (1 - mv, mu)
        u = mu, v = mv;
    }
    // The mirror was applied before the turn, so it is undone after it.
    if (m.flipX) u = 1 - u;
    if (m.flipY) v = 1 - v;
    return {u, v};
}

// A mask resampled to an output size and orientation. The pieces of one picture share their few
// masks, so the last ones made are kept for the next composition.
struct ResampledMask {
    std::string key;
    std::weak_ptr<Texture> texture;
    std::shared_ptr<const std::vector<uint8_t>> alpha;
};
// Hits do not reorder this list, so the mask made earliest is dropped first.
std::vector<ResampledMask>& resampledMasks() {
    static std::vector<ResampledMask> recent;  // newest last
    return recent;
}
constexpr size_t kResampledMasksKept = 16;

void appendBytes(std::string& key, const void* p, size_t n) { key.append(static_cast<const char*>(p), n); }

// The mask must have a sprite with a texture. The result is shared, so it outlives its removal
// from the list while a composition still uses it.
std::shared_ptr<const std::vector<uint8_t>> resampled(const AlphaMask& m, int w, int h) {
    std::string key;
    const Texture* t = m.sprite->texture.get();
    const int turns = ((m.quarterTurns % 4) + 4) % 4;
    // Plain ints leave no padding bytes, whose contents could make equal requests differ.
    const int shape[5] = {w, h, turns, m.flipX, m.flipY};
    appendBytes(key, &t, sizeof t);
    appendBytes(key, &m.sprite->region, sizeof m.sprite->region);
    appendBytes(key, shape, sizeof shape);
    auto& recent = resampledMasks();
    for (const ResampledMask& r : recent)
        if (r.key == key && r.texture.lock() == m.sprite->texture) return r.alpha;
    const Sampler sampler(*m.sprite);
    auto alpha = std::make_shared<std::vector<uint8_t>>(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, with v running up: for h = 4, row 0 reads v = 0.875.
            const Vec2 mc = maskCoords(m, (x + 0.5f) / w, 1 - (y + 0.5f) / h);
            (*alpha)[size_t(y) * w + x] = uint8_t(std::lround(sampler.alpha(mc.x, mc.y) * 255));
        }
    if (recent.size() >= kResampledMasksKept) recent.erase(recent.begin());
    recent.push_back({std::move(key), m.sprite->texture, alpha});
    return alpha;
}

// Expects a source with a texture and positive w and h, which ComposeMaskedSprite ensures.
std::shared_ptr<Sprite> compose(const MaskedSpriteRequest& request, int w, int h) {
    const Sprite& src = *request.source;
    const Sampler source(src);
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> masks;
    for (const AlphaMask& m : request.masks)
        if (m.sprite && m.sprite->texture) masks.push_back(resampled(m, w, h));

    std::vector<uint8_t> out(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        const float v = 1 - (y + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            // Masks multiply: two at 128 leave about 0.25. Once the product is zero the pixel is
            // skipped and keeps the transparent black it was filled with.
            float keep = 1;
            for (size_t k = 0; k < masks.size() && keep > 0; ++k) keep *= (*masks[k])[i] * (1 / 255.f);
            if (keep <= 0) continue;
            float c[4];
            source.rgba(request.window.x + (x + 0.5f) / w * request.window.w, request.window.y + v * request.window.h, c);
            uint8_t* o = &out[i * 4];
            for (int ch = 0; ch < 3; ++ch) o[ch] = uint8_t(std::lround(std::clamp(c[ch], 0.f, 255.f)));
            // Only alpha takes the masks; colour stays unmultiplied.
            o[3] = uint8_t(std::lround(std::clamp(c[3] * keep, 0.f, 255.f)));
        }
    }
    auto tex = std::make_shared<Texture>("masked:" + src.name, w, h, std::move(out));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(tex);
    sprite->region = {0, 0, float(w), float(h)};
    sprite->name = "masked:" + src.name;
    const float windowPixelsW = request.window.w * src.region.w;
    // Keeps the world width: 100 window pixels at 100 per unit are 1 unit wide, so an output 200
    // pixels wide gets 200 per unit.
    sprite->pixelsPerUnit = windowPixelsW > 0 ? src.pixelsPerUnit * w / windowPixelsW : src.pixelsPerUnit;
    return sprite;
}

struct Entry {
    std::shared_ptr<Sprite> sprite;
    std::vector<std::weak_ptr<Texture>> inputs;  // a freed picture's address may come back
    // This entry's node in Cache::recent; list iterators stay valid when nodes are moved or others
    // are erased.
    std::list<std::string>::iterator order;
    size_t bytes = 0;
};

// Each key in entries has exactly one node in recent, and bytes is the sum over the entries. Code
// that adds or removes an entry must update all three.
struct Cache {
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> recent;  // most recent first
    size_t bytes = 0, budget = size_t(64) << 20;

    // The list node goes first because its iterator is stored in the entry. Callers holding the
    // sprite keep it alive.
    void drop(std::unordered_map<std::string, Entry>::iterator it) {
        bytes -= it->second.bytes;
        recent.erase(it->second.order);
        entries.erase(it);
    }
    // The newest entry stays even if it alone exceeds the budget.
    void trim() {
        while (bytes > budget && recent.size() > 1) drop(entries.find(recent.back()));
    }
};
Cache& cache() {
    static Cache c;
    return c;
}

// Key and inputs grow together, so equal keys list their textures in the same order, source first.
void appendSprite(std::string& key, std::vector<std::weak_ptr<Texture>>& inputs, const Sprite& s) {
    const Texture* t = s.texture.get();
    appendBytes(key, &t, sizeof t);
    appendBytes(key, &s.region, sizeof s.region);
    appendBytes(key, &s.pixelsPerUnit, sizeof s.pixelsPerUnit);
    inputs.push_back(s.texture);
}

}  // namespace

std::shared_ptr<Sprite> ComposeMaskedSprite(const MaskedSpriteRequest& request) {
    if (!request.source || !request.source->texture) return nullptr;
    const Sprite& src = *request.source;
    // The size is resolved before the key is built, so 0 and the equivalent explicit size share
    // one entry.
    const int w = request.width > 0 ? request.width : std::max(1, int(std::lround(request.window.w * src.region.w)));
    const int h = request.height > 0 ? request.height : std::max(1, int(std::lround(request.window.h * src.region.h)));

    std::string key;
    std::vector<std::weak_ptr<Texture>> inputs;
    appendSprite(key, inputs, src);
    appendBytes(key, &request.window, sizeof request.window);
    appendBytes(key, &w, sizeof w);
    appendBytes(key, &h, sizeof h);
    for (const AlphaMask& m : request.masks) {
        // Skips the same masks as compose(), so an ignored mask does not change the key.
        if (!m.sprite || !m.sprite->texture) continue;
        appendSprite(key, inputs, *m.sprite);
        const int turns = ((m.quarterTurns % 4) + 4) % 4;
        const char flags[3] = {char(turns), char(m.flipX), char(m.flipY)};
        appendBytes(key, flags, sizeof flags);
    }

    Cache& c = cache();
    if (auto it = c.entries.find(key); it != c.entries.end()) {
        // Equal keys only prove equal addresses. A freed texture locks to null and fails the
        // comparison with the living one.
        bool alive = it->second.inputs.size() == inputs.size();
        for (size_t i = 0; alive && i < inputs.size(); ++i) alive = it->second.inputs[i].lock() == inputs[i].lock();
        if (alive) {
            c.recent.splice(c.recent.begin(), c.recent, it->second.order);
            return it->second.sprite;
        }
        // The stale entry must go first: emplace does nothing when the key exists, which would
        // leave recent and bytes out of step.
        c.drop(it);
    }
    Entry e;
    e.sprite = compose(request, w, h);
    e.inputs = std::move(inputs);
    e.bytes = size_t(w) * h * 4;
    // The list gets its own copy of the key, before the original is moved into the map.
    c.recent.push_front(key);
    e.order = c.recent.begin();
    c.bytes += e.bytes;
    auto sprite = e.sprite;
    c.entries.emplace(std::move(key), std::move(e));
    c.trim();
    return sprite;
}

namespace MaskedSpriteCache {
// Sprites already handed out live on with their owners, and the budget is kept.
void Clear() {
    resampledMasks().clear();
    cache().entries.clear();
    cache().recent.clear();
    cache().bytes = 0;
}
size_t Count() { return cache().entries.size(); }
// Counts the pixels of finished sprites only, not the resampled masks.
size_t Bytes() { return cache().bytes; }
// Takes effect at once; a budget of 0 still leaves the most recent sprite cached.
void SetBudget(size_t bytes) {
    cache().budget = bytes;
    cache().trim();
}
}  // namespace MaskedSpriteCache

}  // namespace engine
