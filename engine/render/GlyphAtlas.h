#pragma once
// Rasterised glyphs packed into shared pages, so a label draws with one texture.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class FontChain;

struct AtlasGlyph {
    Texture* page = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the page; w == 0 for blank glyphs
    // Offset of the bitmap's top-left from the pen position on the baseline, raster pixels.
    float left = 0, top = 0;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxRasterSize = 400;  // larger text is drawn scaled up
    static GlyphAtlas& Get();

    // White glyph with coverage in alpha; outlinePx > 0 gives the glyph grown by that radius.
    // The pointer is valid until the atlas is trimmed (at most once a frame, in beginFrame).
    const AtlasGlyph* glyph(const FontChain& chain, char32_t cp, int rasterPx, bool syntheticBold, int outlinePx);
    // Starts over when the pages have grown past the budget.
    void trim(size_t maxPages = 8);
    void clear();
    // Moves on at every clear: glyph pointers from an earlier generation are gone.
    uint64_t generation() const { return generation_; }
    size_t pageCount() const { return pages_.size(); }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Key {
        const FontChain* chain;
        char32_t cp;
        int16_t size;
        int16_t outline;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::unique_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool place(int w, int h, Page*& page, int& x, int& y);
    AtlasGlyph rasterise(const FontChain& chain, char32_t cp, int px, bool bold, int outline);

    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    std::vector<uint8_t> mask_, grown_;
    uint64_t generation_ = 1;
};

}  // namespace engine
