/*
 * Turns picture files and in-memory pixels into shared sprites, kept in one process-wide map. A
 * load looks in the map first, then tries to read just the PNG header so decoding can wait, and
 * otherwise decodes at once. Both routes give the texture a callback that can read the file again.
 * File sprites are keyed by normalized path and made ones by name, in the same map, so a name
 * equal to a path replaces that entry.
 */
#include "engine/render/Sprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> c;
    return c;
}

// Needs a non-null texture. The region is filled before the move, since tex is empty afterwards.
std::shared_ptr<Sprite> makeSprite(std::string name, std::shared_ptr<Texture> tex) {
    auto s = std::make_shared<Sprite>();
    s->region = {0, 0, float(tex->width()), float(tex->height())};
    s->texture = std::move(tex);
    s->name = std::move(name);
    return s;
}

// The static initializer runs once, so a failed start is logged once and remembered for the rest
// of the process.
bool ensureImageLib() {
    static bool ok = [] {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            Log::error(std::string("Sprite: PNG decoder unavailable: ") + IMG_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}
}  // namespace

float Sprite::alphaAt(Vec2 uv) const {
    if (!texture || uv.x < 0 || uv.y < 0 || uv.x > 1 || uv.y > 1) return 0;
    int x = int(std::floor(region.x + uv.x * region.w));
    // uv runs upward but image rows run downward, hence 1 - uv.y. With a region at y 0 and height
    // 10, uv.y 1 gives row 0, and uv.y 0 gives 10, which the clamp turns into 9.
    int y = int(std::floor(region.y + (1 - uv.y) * region.h));
    // uv == 1 lands just past the last pixel row/column; keep it inside the region.
    x = std::min(x, int(std::ceil(region.x + region.w)) - 1);
    y = std::min(y, int(std::ceil(region.y + region.h)) - 1);
    return texture->alphaAt(x, y) / 255.f;
}

namespace {
// RGBA rows top to bottom; false (logged) when the file cannot be read.
bool decodePicture(const std::string& path, int& w, int& h, std::vector<uint8_t>& px) {
    if (!ensureImageLib()) return false;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::error("Sprite: cannot decode " + path + ": " + IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::error("Sprite: cannot convert " + path + ": " + SDL_GetError());
        return false;
    }
    w = rgba->w, h = rgba->h;
    px.resize(static_cast<size_t>(w) * h * 4);
    // Copied row by row because a surface's pitch may exceed w * 4, while px must be tightly
    // packed.
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, size_t(w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

// Reads the picture's pixels from its file; a file changed since (of another size) reads as
// nothing, which the texture reports.
std::function<std::vector<uint8_t>()> readerOf(const std::string& path, int w, int h) {
    // Path and size are captured by value, because the callback can run long after the caller's
    // strings are gone.
    return [path, w, h] {
        int rw = 0, rh = 0;
        std::vector<uint8_t> px;
        if (!decodePicture(path, rw, rh, px) || rw != w || rh != h) return std::vector<uint8_t>{};
        return px;
    };
}

// Width and height from a PNG's header, without decoding it; false for anything else.
bool pngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The IHDR tag sits at byte 12, after the 8-byte signature and the 4-byte chunk length; width
    // and height follow at 16 and 20.
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    const auto be32 = [&](int at) {
        // Big-endian: bytes 0, 0, 1, 44 give 256 + 44 = 300.
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    const uint32_t pw = be32(16), ph = be32(20);
    // A size refused here isn't an error yet: Load falls back to a full decode.
    if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
    w = int(pw), h = int(ph);
    return true;
}
}  // namespace

std::shared_ptr<Sprite> SpriteCache::Load(const std::filesystem::path& file) {
    // Normalizing lets "ui/./a.png" and "ui/a.png" share one entry.
    const std::string key = file.lexically_normal().string();
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::error("Sprite: picture file not found: " + key);
        return nullptr;
    }
    int w = 0, h = 0;
    std::shared_ptr<Texture> tex;
    if (pngSize(key, w, h)) {
        // Decoded when first drawn or looked at: a picture of a screen never opened costs nothing.
        tex = std::make_shared<Texture>(key, w, h, readerOf(key, w, h));
    } else {
        std::vector<uint8_t> px;
        // Failures aren't cached, so a later Load of the same path tries again.
        if (!decodePicture(key, w, h, px)) return nullptr;
        tex = std::make_shared<Texture>(key, w, h, std::move(px));
        tex->setReload(readerOf(key, w, h));
    }
    auto sprite = makeSprite(file.stem().string(), std::move(tex));
    cache()[key] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> SpriteCache::FromPixels(const std::string& name, int w, int h, std::vector<uint8_t> rgba) {
    // The sign checks come first, so the size product is never computed from a negative number.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) {
        Log::error("Sprite '" + name + "': pixel data does not match " + std::to_string(w) + "x" + std::to_string(h));
        return nullptr;
    }
    auto sprite = makeSprite(name, std::make_shared<Texture>(name, w, h, std::move(rgba)));
    cache()[name] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> SpriteCache::Solid(const std::string& name, int w, int h, Color c) {
    // Negative sizes become 0 here, leaving an empty buffer that FromPixels then rejects and logs.
    std::vector<uint8_t> px(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
    const uint8_t v[4] = {Color::to8(c.r), Color::to8(c.g), Color::to8(c.b), Color::to8(c.a)};
    for (size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], v, 4);
    return FromPixels(name, w, h, std::move(px));
}

// The match is exact: a file sprite is found by its normalized path, not by the stem stored in its
// name.
std::shared_ptr<Sprite> SpriteCache::Find(const std::string& nameOrPath) {
    auto it = cache().find(nameOrPath);
    return it == cache().end() ? nullptr : it->second;
}

// Drops only the map's references; sprites held elsewhere stay alive, but the next Load of their
// path builds a new one.
void SpriteCache::Clear() { cache().clear(); }

}  // namespace engine
