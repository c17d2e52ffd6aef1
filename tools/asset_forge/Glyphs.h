#pragma once
// Fonts from the system font folders through SDL_ttf: colour emoji glyphs and text masks.
// Safe to call from several threads.
#include "Image.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace forge {

class GlyphSource {
public:
    explicit GlyphSource(std::vector<std::filesystem::path> fontDirs);
    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    // "DejaVuSans-Bold" or "DejaVuSans-Bold.ttf" searched in the font folders, or a path to a file.
    // Throws std::runtime_error naming the folders searched.
    std::filesystem::path findFont(const std::string& name) const;

    // A colour emoji at the font's bitmap strike, trimmed to its visible pixels. Throws when the font
    // has no glyph for the code point.
    Image emoji(char32_t codePoint);
    // White text (premultiplied, so its alpha is the coverage), `outline` pixels thicker when > 0.
    Image text(const std::filesystem::path& font, int size, const std::string& utf8, int outline);

private:
    TTF_Font* open(const std::filesystem::path& font, int size);

    std::vector<std::filesystem::path> dirs_;
    mutable std::mutex mutex_;  // pictures render on several threads; SDL_ttf is not thread-safe
    mutable std::map<std::string, std::filesystem::path> found_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<char32_t, Image> emojiCache_;
};

}  // namespace forge
