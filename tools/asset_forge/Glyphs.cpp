/*
 * Finds font files, opens them through SDL_ttf and turns rendered glyphs into premultiplied float
 * images. Text callers resolve a name with findFont and pass the path on, while emoji does both
 * steps itself. Rendering goes through open, which keeps one handle per path and size, and the
 * finished surface is handed to fromSurface. One mutex guards the found paths, the handles and the
 * emoji images, and the handles stay open until the destructor runs.
 */
#include "Glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace forge {

namespace {

// The colour emoji font only has bitmaps at this size; SDL_ttf picks the strike by point size.
constexpr int kEmojiStrike = 109;
const char* kEmojiFont = "NotoColorEmoji";

// Takes ownership of the surface and frees it even when the conversion fails, so callers must not
// touch it afterwards.
Image fromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) throw std::runtime_error(std::string("cannot convert glyph surface: ") + SDL_GetError());
    Image img(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by width * 4, because SDL may pad each row.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            float a = row[x * 4 + 3] / 255.0f;
            float* d = img.at(x, y);
            // SDL delivers straight alpha, and Image wants it premultiplied: a red of 255 at alpha
            // 51 is stored as 0.2.
            for (int c = 0; c < 3; ++c) d[c] = row[x * 4 + c] / 255.0f * a;
            d[3] = a;
        }
    }
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

GlyphSource::GlyphSource(std::vector<std::filesystem::path> fontDirs) : dirs_(std::move(fontDirs)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
}

GlyphSource::~GlyphSource() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

std::filesystem::path GlyphSource::findFont(const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    std::filesystem::path direct(name);
    // A name with a folder part that points to a file skips the search and is not remembered in
    // found_.
    if (direct.has_parent_path() && std::filesystem::is_regular_file(direct)) return direct;
    std::vector<std::string> candidates;
    if (direct.has_extension()) candidates.push_back(name);
    else for (const char* ext : {".ttf", ".otf", ".ttc"}) candidates.push_back(name + ext);
    std::string searched;
    for (const auto& dir : dirs_) {
        searched += (searched.empty() ? "" : ", ") + dir.string();
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        // Sorted walk: the same font wins on every run even if two folders hold the name.
        std::vector<std::filesystem::path> hits;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            for (const auto& c : candidates)
                if (it->path().filename() == c) hits.push_back(it->path());
        }
        // The first folder in dirs_ with a hit ends the search, so the order of the folders is
        // their priority; the smallest path decides only inside one folder.
        if (!hits.empty()) return found_[name] = *std::min_element(hits.begin(), hits.end());
    }
    throw std::runtime_error("font \"" + name + "\" not found in " + (searched.empty() ? "(no font folders)" : searched));
}

// Does not lock, so the caller must already hold mutex_. The handle stays owned by fonts_ and must
// not be closed by the caller.
TTF_Font* GlyphSource::open(const std::filesystem::path& font, int size) {
    auto key = std::make_pair(font.string(), size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font.string().c_str(), size);
    if (!f) throw std::runtime_error("cannot open font " + font.string() + ": " + TTF_GetError());
    fonts_[key] = f;
    return f;
}

Image GlyphSource::emoji(char32_t cp) {
    // This has to come before the lock: findFont takes the same mutex, which is not recursive.
    std::filesystem::path fontFile = findFont(kEmojiFont);
    std::lock_guard lock(mutex_);
    auto cached = emojiCache_.find(cp);
    if (cached != emojiCache_.end()) return cached->second;
    TTF_Font* f = open(fontFile, kEmojiStrike);
    if (!TTF_GlyphIsProvided32(f, cp)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        throw std::runtime_error(std::string("the emoji font has no glyph for ") + hex);
    }
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) throw std::runtime_error(std::string("cannot render emoji: ") + TTF_GetError());
    Image img = trimmed(fromSurface(s));
    emojiCache_[cp] = img;
    return img;
}

Image GlyphSource::text(const std::filesystem::path& font, int size, const std::string& utf8, int outline) {
    std::lock_guard lock(mutex_);
    TTF_Font* f = open(font, size);
    TTF_SetFontOutline(f, std::max(0, outline));
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    // The outline is state on the cached handle, and emoji never sets it, so it is put back to 0
    // before anyone else gets the same handle.
    TTF_SetFontOutline(f, 0);
    if (!s) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    return fromSurface(s);
}

}  // namespace forge
