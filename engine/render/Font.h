#pragma once
// Font files chained for fallback: the first face that has a glyph draws it.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFace {
    std::filesystem::path path;
    int faceIndex = 0;  // face inside a collection (.ttc)
};

class FontChain {
public:
    FontChain(std::string name, std::vector<FontFace> faces);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<FontFace>& faces() const { return faces_; }
    // True when at least one face opens.
    bool usable() const;

    bool hasGlyph(char32_t cp) const { return faceFor(cp) >= 0; }
    // Index of the first face providing cp, or -1.
    int faceFor(char32_t cp) const;

    // The chain to use for bold text; without one, bold is synthesised from this chain.
    void setBoldVariant(const FontChain* bold) { bold_ = bold; }
    const FontChain* boldVariant() const { return bold_; }

    // Metrics in pixels of the primary face at a pixel size: baseline distance from the line
    // top (ascent), depth below it (descent, positive) and the distance between baselines.
    struct LineMetrics {
        float ascent = 0, descent = 0, lineSkip = 0;
    };
    const LineMetrics& lineMetrics(int pixelSize) const;

    struct GlyphMetrics {
        float advance = 0;
        int face = 0;  // face that draws it (the primary face's missing-glyph box if none has it)
    };
    const GlyphMetrics& glyph(char32_t cp, int pixelSize, bool syntheticBold = false) const;

    // A face set to the pixel size and style (faces are shared across sizes: each open face of a
    // large collection costs megabytes, and sizes are cached above it). Null if it cannot open.
    TTF_Font* sized(int face, int pixelSize, bool syntheticBold) const;

private:
    struct Open {
        TTF_Font* font = nullptr;
        bool tried = false;
        int size = 0;
        bool bold = false;
    };
    TTF_Font* open(int face) const;

    std::string name_;
    std::vector<FontFace> faces_;
    const FontChain* bold_ = nullptr;
    mutable std::vector<Open> open_;
    mutable std::unordered_map<char32_t, int> provider_;
    mutable std::unordered_map<int, LineMetrics> lines_;
    mutable std::unordered_map<uint64_t, GlyphMetrics> glyphs_;
};

// The app's font pairs. Files are looked up in the search paths; missing ones are reported once
// by name and the chain works with what it has.
class Fonts {
public:
    // Noto Sans CJK (Latin, Hangul, Kana, Kanji) with DejaVu Sans behind it.
    static const FontChain& Normal();
    static const FontChain& NormalBold();
    // DejaVu Sans for Cyrillic, with Noto Sans CJK behind it.
    static const FontChain& Russian();
    static const FontChain& RussianBold();
    // MENTIS_FONT_DIR (colon separated) first, then the Debian font folders.
    static std::vector<std::filesystem::path> SearchPaths();
    // First match of a file name in the search paths; empty if none.
    static std::filesystem::path Find(const std::string& fileName);
};

}  // namespace engine
