#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
uint64_t g_uploadSerial = 0;
}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
}

Texture::Texture(std::string name, int width, int height, std::function<std::vector<uint8_t>()> read)
    : name_(std::move(name)), width_(width), height_(height), reload_(std::move(read)), notReadYet_(true) {}

Texture::~Texture() {
    release(colour_);
    release(grey_);
}

uint8_t Texture::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    ensurePixels(true);
    return rgba_[(static_cast<size_t>(y) * width_ + x) * 4 + 3];
}

const std::vector<uint8_t>& Texture::pixels() const {
    ensurePixels(true);
    return rgba_;
}

std::vector<uint8_t>& Texture::mutablePixels() {
    ensurePixels(true);
    return rgba_;
}

void Texture::readPixelsOnce(const std::function<void(const uint8_t*)>& use) const {
    ensurePixels(false);
    use(rgba_.data());
}

void Texture::ensurePixels(bool keep) const {
    pixelsRead_ = pixelsRead_ || keep;
    const size_t size = static_cast<size_t>(width_) * height_ * 4;
    if (rgba_.size() == size) return;
    // Needed a second time (a greyscale copy, a new renderer): the file is read once more and kept.
    const bool again = !notReadYet_;
    pixelsRead_ = pixelsRead_ || again;
    notReadYet_ = false;
    if (reload_) rgba_ = reload_();
    if (rgba_.size() != size) {
        Log::error("Texture '" + name_ + "': its pixels could not be read" + (again ? " again" : "") +
                   "; drawn transparent");
        rgba_.assign(size, 0);
        reload_ = nullptr;  // what is shown now is all there is: keep it
    }
}

void Texture::dropUnreadPixels() const {
    if (reload_ && !pixelsRead_) std::vector<uint8_t>().swap(rgba_);
}

uint32_t Texture::ToArgb(const uint8_t* p, bool greyscale) {
    uint32_t cr = p[0], cg = p[1], cb = p[2];
    if (greyscale) {
        // Perceptual luminance, the weights UI greyscale effects conventionally use.
        uint32_t l = (cr * 77 + cg * 150 + cb * 29 + 128) >> 8;
        cr = cg = cb = l;
    }
    return (uint32_t(p[3]) << 24) | (cr << 16) | (cg << 8) | cb;
}

bool Texture::uniformIn(int x, int y, int w, int h, uint32_t& rgba) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return false;
    for (const UniformRect& r : uniformRects_)
        if (r.x == x && r.y == y && r.w == w && r.h == h) {
            rgba = r.rgba;
            return r.uniform;
        }
    bool uniform = true;
    uint32_t value = 0;
    readPixelsOnce([&](const uint8_t* px) {
        const uint8_t* first = px + (static_cast<size_t>(y) * width_ + x) * 4;
        for (int row = y; row < y + h && uniform; ++row) {
            const uint8_t* p = px + (static_cast<size_t>(row) * width_ + x) * 4;
            for (int i = 0; i < w && uniform; ++i, p += 4) uniform = std::equal(p, p + 4, first);
        }
        value = uint32_t(first[0]) << 24 | uint32_t(first[1]) << 16 | uint32_t(first[2]) << 8 | first[3];
    });
    // A handful of rectangles per picture (its slice centres); past that it is not worth keeping.
    if (uniformRects_.size() < 8) uniformRects_.push_back({x, y, w, h, uniform, value});
    rgba = value;
    return uniform;
}

bool Texture::sameIn(uint64_t older, uint64_t newer, int x0, int y0, int x1, int y1, bool greyscale) const {
    const std::vector<Gpu::Change>& changes = (greyscale ? grey_ : colour_).changes;
    for (uint64_t s = newer; s != older;) {
        auto c = std::find_if(changes.begin(), changes.end(), [s](const Gpu::Change& c) { return c.to == s; });
        if (c == changes.end()) return false;
        for (const SDL_Rect& r : c->rects)
            if (r.x < x1 && x0 < r.x + r.w && r.y < y1 && y0 < r.y + r.h) return false;
        s = c->from;
    }
    return true;
}

void Texture::markDirty() {
    uniformRects_.clear();
    dirtyAll(colour_);
    dirtyAll(grey_);
}

void Texture::markDirty(int x, int y, int w, int h) {
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    x = std::max(0, x), y = std::max(0, y);
    if (x >= x1 || y >= y1) return;
    uniformRects_.clear();
    for (Gpu* g : {&colour_, &grey_}) {
        const SDL_Rect part{x, y, x1 - x, y1 - y};
        if (!g->dirty()) {
            g->x0 = x, g->y0 = y, g->x1 = x1, g->y1 = y1;
            g->parts = {part};
            g->partsExact = true;
        } else {
            g->partsExact = g->partsExact && g->parts.size() < 16;
            if (g->partsExact) g->parts.push_back(part);
            g->x0 = std::min(g->x0, x), g->y0 = std::min(g->y0, y);
            g->x1 = std::max(g->x1, x1), g->y1 = std::max(g->y1, y1);
        }
    }
}

void Texture::release(Gpu& gpu) {
    // A texture made on an earlier renderer died with it; only free one that is still alive.
    if (gpu.texture && Renderer::Get() && gpu.generation == Renderer::generation()) {
        Renderer::Get()->textureReleasing(gpu.texture);
        SDL_DestroyTexture(gpu.texture);
    }
    gpu = {};
}

SDL_Texture* Texture::sdlTexture(bool greyscale) {
    Gpu& gpu = greyscale ? grey_ : colour_;
    Renderer* r = Renderer::Get();
    // No renderer for a while (a window whose new surface could not be had): nothing to upload to.
    if (!r || !r->sdl() || width_ <= 0 || height_ <= 0) return nullptr;
    if (gpu.texture && gpu.generation == Renderer::generation() && !gpu.dirty()) return gpu.texture;
    return upload(gpu, greyscale);
}

SDL_Texture* Texture::upload(Gpu& gpu, bool greyscale) {
    Renderer* r = Renderer::Get();
    ensurePixels(false);
    if (gpu.generation != Renderer::generation()) gpu = {};
    if (!gpu.texture) {
        dirtyAll(gpu);
        // ARGB8888 is what every backend (and the software target surface) handles without conversion.
        gpu.texture = SDL_CreateTexture(r->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_, height_);
        if (!gpu.texture) {
            Log::error("Texture '" + name_ + "': cannot create " + std::to_string(width_) + "x" +
                       std::to_string(height_) + " texture: " + SDL_GetError());
            return nullptr;
        }
        gpu.generation = Renderer::generation();
        SDL_SetTextureBlendMode(gpu.texture, SDL_BLENDMODE_BLEND);
        // Smooth scaling on the GPU; the software renderer's linear path costs about twice the
        // nearest one, too much for a full headless frame.
        SDL_SetTextureScaleMode(gpu.texture, r->software() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    const bool whole = gpu.x0 == 0 && gpu.y0 == 0 && gpu.x1 == width_ && gpu.y1 == height_;
    // Each edited rectangle on its own (glyphs added to a page), so the draws of the frame that
    // sample none of them need not run early, and later frames see their pixels unchanged.
    std::vector<SDL_Rect> rects;
    if (!whole && gpu.partsExact) rects = gpu.parts;
    else rects = {SDL_Rect{gpu.x0, gpu.y0, gpu.x1 - gpu.x0, gpu.y1 - gpu.y0}};
    gpu.opaque = gpu.uniform = false;
    Gpu::Change change{gpu.serial, 0, {}};
    std::vector<uint32_t> staging;
    for (const SDL_Rect& rect : rects) {
        // Only for the upload: the renderer keeps its own copy, the CPU pixels stay for hit tests.
        staging.resize(static_cast<size_t>(rect.w) * rect.h);
        uint32_t* out = staging.data();
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + rect.x) * 4;
            for (int x = 0; x < rect.w; ++x, p += 4) *out++ = ToArgb(p, greyscale);
        }
        if (whole && !staging.empty()) {
            const uint32_t first = staging.front();
            bool opaque = true, uniform = true;
            for (uint32_t p : staging) {
                opaque = opaque && (p >> 24) == 0xFF;
                uniform = uniform && p == first;
                if (!opaque && !uniform) break;
            }
            gpu.opaque = opaque, gpu.uniform = uniform;
            // ARGB as uploaded to RGBA.
            gpu.uniformColour = (first << 8) | (first >> 24);
        }
        // Draws recorded with the old pixels run before they change, where they sample them.
        r->textureChanging(gpu.texture, rect, width_, height_);
        SDL_UpdateTexture(gpu.texture, &rect, staging.data(), rect.w * 4);
        change.rects.push_back(rect);
    }
    gpu.x0 = gpu.x1 = 0;
    gpu.parts.clear();
    gpu.partsExact = false;
    gpu.serial = ++g_uploadSerial;
    change.to = gpu.serial;
    if (whole || change.from == 0) {
        gpu.changes.clear();
    } else {
        if (gpu.changes.size() == 8) gpu.changes.erase(gpu.changes.begin());
        gpu.changes.push_back(std::move(change));
    }
    dropUnreadPixels();
    return gpu.texture;
}

}  // namespace engine
