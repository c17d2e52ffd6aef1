#pragma once
// A rectangle of a texture with the metadata UI and world drawing need, and the cache that
// decodes picture files once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect region;               // pixels in the texture, x right, y down (image rows)
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of the region, from the bottom-left
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};  // 9-slice insets in sprite pixels: left, bottom, right, top
    std::string name;

    Vec2 pixelSize() const { return region.size(); }
    Vec2 worldSize() const { return region.size() / pixelsPerUnit; }
    bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    // Alpha 0..1 at normalized coordinates inside the region, (0,0) bottom-left, y up.
    // Outside 0..1 the answer is 0.
    float alphaAt(Vec2 uv01) const;
};

class SpriteCache {
public:
    // Decodes a picture file (cached by path). A missing or undecodable file logs an error
    // naming the path and gives nullptr.
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file);
    // A sprite over procedurally made RGBA pixels (w*h*4 bytes, rows top to bottom). It is
    // registered under its name (replacing an older one) so Find can return it.
    static std::shared_ptr<Sprite> FromPixels(const std::string& name, int w, int h, std::vector<uint8_t> rgba);
    // A sprite of one colour, handy for solid panels and tests.
    static std::shared_ptr<Sprite> Solid(const std::string& name, int w, int h, Color c);
    static std::shared_ptr<Sprite> Find(const std::string& nameOrPath);
    static void Clear();
};

}  // namespace engine
