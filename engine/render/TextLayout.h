#pragma once
// Line breaking, alignment and best fit for labels. Box coordinates: origin top-left, y down,
// in logical pixels; font sizes are pixel sizes in the same units.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class FontChain;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class Overflow { Overflow, Truncate };  // what happens to lines below the box

struct TextStyle {
    const FontChain* font = nullptr;
    int size = 32;
    Color color = Color::white();
    bool bold = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;  // false: lines run past the box's sides
    Overflow overflow = Overflow::Truncate;
    bool bestFit = false;
    int bestFitMin = 10, bestFitMax = 40;
    float lineSpacing = 1;
    bool rich = false;
    std::optional<Color> outline;
    float outlineWidth = 1;
};

struct LaidGlyph {
    char32_t cp = 0;
    Vec2 pos;       // pen position (left of the advance) at the line top
    Vec2 size;      // advance x line height
    float baseline = 0;
    Color color;
    bool bold = false;
    int fontSize = 0;
};

struct TextLine {
    std::vector<LaidGlyph> glyphs;  // visible characters only (no spaces)
    float top = 0, height = 0, width = 0, baseline = 0, left = 0;
};

struct AtlasGlyph;

// The atlas glyphs the renderer looked up for the last draw of a layout, replayed while the
// raster sizes its scale on the output gives, its outline and the atlas stay the same (a label
// growing in an animation keeps them over most of its frames). Copies start empty.
struct GlyphDrawCache {
    struct Entry {
        const AtlasGlyph* glyph;  // null: nothing to draw
        float x0, y0, x1, y1;     // box units
    };
    std::vector<std::pair<int, int>> rasters;  // font size -> raster size
    int outlinePx = -1;
    uint64_t atlasGeneration = 0;
    size_t glyphCount = 0;
    std::vector<Entry> entries;

    GlyphDrawCache() = default;
    GlyphDrawCache(const GlyphDrawCache&) {}
    GlyphDrawCache& operator=(const GlyphDrawCache&) {
        outlinePx = -1;
        entries.clear();
        return *this;
    }
};

struct TextLayout {
    std::vector<TextLine> lines;
    int chosenFontSize = 0;
    Vec2 boxSize;
    Vec2 textSize;       // widest line x height of all lines (before truncation)
    bool fits = true;    // whole text within the box without breaking inside a word
    const FontChain* font = nullptr;
    std::optional<Color> outline;
    float outlineWidth = 1;
    mutable GlyphDrawCache drawCache;
    size_t glyphCount() const;
    std::u32string lineText(size_t line) const;  // the visible characters of a line
};

TextLayout layoutText(const std::string& utf8, const TextStyle& style, Vec2 boxSize);
// The size best fit would choose for this text in the box (whatever style.bestFit says): the
// largest in [bestFitMin, bestFitMax] at which it fits, else bestFitMin.
int bestFitSize(const std::string& utf8, const TextStyle& style, Vec2 boxSize);
// Size of the text laid out without wrapping and without a box.
Vec2 preferredTextSize(const std::string& utf8, const TextStyle& style);

// Code points no face of the chain provides (control characters and spaces aside), once each.
std::vector<char32_t> missingGlyphs(const FontChain& chain, const std::string& utf8);

}  // namespace engine
