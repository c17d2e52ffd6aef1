/*
 * Measures text with SDL_ttf through chains of fallback faces, and builds the app's four chains
 * from font files found on disk. For a character, glyph asks faceFor which face has it, sized sets
 * that face to the wanted size and style, and the result is cached. Faces are opened on first
 * need. The const methods fill these caches and resize shared fonts without a lock, so calls on
 * one chain must not overlap between threads.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::error(std::string("Fonts: cannot start the font library: ") + TTF_GetError());
        return false;
    }
    return true;
}
// Size a face is first opened at; which characters it provides does not depend on it, and sized
// changes it before measuring.
constexpr int kProbeSize = 32;
}  // namespace

FontChain::FontChain(std::string name, std::vector<FontFace> faces)
    : name_(std::move(name)), faces_(std::move(faces)), open_(faces_.size()) {}

FontChain::~FontChain() {
    if (!TTF_WasInit()) return;  // fonts died with the library
    for (Open& o : open_)
        if (o.font) TTF_CloseFont(o.font);
}

TTF_Font* FontChain::open(int face) const {
    if (face < 0 || face >= int(open_.size())) return nullptr;
    Open& o = open_[face];
    if (o.tried) return o.font;
    // Set before the attempt, so a face that fails is logged once and then stays null instead of
    // being retried for each character. This also holds when the library itself could not start.
    o.tried = true;
    if (!ensureTtf()) return nullptr;
    const FontFace& f = faces_[face];
    o.font = TTF_OpenFontIndex(f.path.string().c_str(), kProbeSize, f.faceIndex);
    o.size = kProbeSize;
    if (!o.font)
        Log::error("Fonts: cannot open " + f.path.string() + " (face " + std::to_string(f.faceIndex) + ") for '" +
                   name_ + "': " + TTF_GetError());
    return o.font;
}

bool FontChain::usable() const {
    for (int i = 0; i < int(faces_.size()); ++i)
        if (open(i)) return true;
    return false;
}

// The first face in chain order that has the character wins, and later faces are not opened for
// it. A miss is cached as -1, so an unsupported character is not searched for again.
int FontChain::faceFor(char32_t cp) const {
    if (auto it = provider_.find(cp); it != provider_.end()) return it->second;
    int found = -1;
    for (int i = 0; i < int(faces_.size()) && found < 0; ++i)
        if (TTF_Font* f = open(i); f && TTF_GlyphIsProvided32(f, cp)) found = i;
    provider_[cp] = found;
    return found;
}

// Each face has a single TTF_Font that is switched between sizes and styles. The returned pointer
// has the requested size just until the next call for that face: after 24 and then 48, both
// callers hold the same font, now at 48.
TTF_Font* FontChain::sized(int face, int pixelSize, bool bold) const {
    TTF_Font* f = open(face);
    if (!f) return nullptr;
    Open& o = open_[face];
    pixelSize = std::max(pixelSize, 1);
    // Changing the size makes SDL_ttf drop its rendered glyphs, so an unchanged size is left
    // alone.
    if (o.size != pixelSize) {
        TTF_SetFontSize(f, pixelSize);
        o.size = pixelSize;
    }
    if (o.bold != bold) {
        TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        o.bold = bold;
    }
    return f;
}

const FontChain::LineMetrics& FontChain::lineMetrics(int pixelSize) const {
    if (auto it = lines_.find(pixelSize); it != lines_.end()) return it->second;
    LineMetrics m;
    // The first face that opens sets the line height for the whole chain, so lines keep the same
    // spacing whichever face supplies their characters.
    int primary = -1;
    for (int i = 0; i < int(faces_.size()) && primary < 0; ++i)
        if (open(i)) primary = i;
    if (TTF_Font* f = primary >= 0 ? sized(primary, pixelSize, false) : nullptr) {
        m.ascent = float(TTF_FontAscent(f));
        // SDL_ttf gives the descent as a negative offset below the baseline; it is stored as a
        // positive distance.
        m.descent = float(-TTF_FontDescent(f));
        m.lineSkip = float(TTF_FontLineSkip(f));
    } else {
        // No font at all: keep layout sane so boxes still measure.
        m = {pixelSize * 0.8f, pixelSize * 0.2f, float(pixelSize)};
    }
    return lines_[pixelSize] = m;
}

const FontChain::GlyphMetrics& FontChain::glyph(char32_t cp, int pixelSize, bool bold) const {
    // Packs the three inputs into separate bits: bold in bit 0, the size in bits 1 to 23, the
    // character from bit 24 up. Bold 'A' (65) at size 16 gives (65 << 24) + 32 + 1. Overlapping
    // fields would return another glyph's metrics.
    const uint64_t key = (uint64_t(cp) << 24) | (uint64_t(pixelSize & 0x7FFFFF) << 1) | (bold ? 1 : 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphMetrics g;
    int face = faceFor(cp);
    // No face has the character, so the first one that opens stands in for it.
    if (face < 0) {
        for (int i = 0; i < int(faces_.size()) && face < 0; ++i)
            if (open(i)) face = i;
    }
    // The stored index is 0 even when nothing opens, so it is not negative; open and sized still
    // return null for it.
    g.face = std::max(face, 0);
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_Font* f = face >= 0 ? sized(face, pixelSize, bold) : nullptr;
        f && TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = float(advance);
    else
        g.advance = pixelSize * 0.5f;
    return glyphs_[key] = g;
}

// ---- the app's fonts ----

std::vector<std::filesystem::path> Fonts::SearchPaths() {
    std::vector<std::filesystem::path> dirs;
    // Folders from the variable come first and so win over the system ones. The list is split at
    // colons and empty parts are dropped: "/a::/b" gives /a and /b.
    if (const char* env = std::getenv("MENTIS_FONT_DIR"); env && *env) {
        std::string s = env;
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find(':', start);
            if (end == std::string::npos) end = s.size();
            if (end > start) dirs.emplace_back(s.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const char* d : {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/noto",
                          "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype", "/usr/share/fonts/truetype",
                          "/usr/local/share/fonts"})
        dirs.emplace_back(d);
    return dirs;
}

// Looks directly inside each folder, not in subfolders, and returns an empty path when none has
// the file.
std::filesystem::path Fonts::Find(const std::string& fileName) {
    std::error_code ec;
    for (const auto& dir : SearchPaths()) {
        auto p = dir / fileName;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

namespace {
struct Wanted {
    const char* file;
    int face;
};

// Files that are not found are left out and the others keep their order. The chain is created even
// with no faces, in which case its metrics come from the size-based fallbacks.
std::unique_ptr<FontChain> makeChain(const char* name, std::initializer_list<Wanted> wanted) {
    std::vector<FontFace> faces;
    std::string missing;
    for (const Wanted& w : wanted) {
        auto p = Fonts::Find(w.file);
        if (p.empty()) missing += std::string(missing.empty() ? "" : ", ") + w.file;
        else faces.push_back({p, w.face});
    }
    if (!missing.empty()) {
        std::string dirs;
        for (const auto& d : Fonts::SearchPaths()) dirs += " " + d.string();
        Log::error(std::string("Fonts: '") + name + "' is missing " + missing + " (searched" + dirs +
                   "; set MENTIS_FONT_DIR to a folder holding them)");
    }
    return std::make_unique<FontChain>(name, std::move(faces));
}

// Face 0 of the Noto Sans CJK collection is the Japanese one: Kanji take Japanese forms, and
// every face carries the full Hangul and Kana sets.
constexpr int kCjkJapaneseFace = 0;

// The order of files decides which font draws a character that both have: the normal chains try
// Noto Sans CJK first, the Russian ones DejaVu Sans, with the other as fallback.
struct AppFonts {
    std::unique_ptr<FontChain> normal, normalBold, russian, russianBold;
    AppFonts() {
        normal = makeChain("Normal", {{"NotoSansCJK-Regular.ttc", kCjkJapaneseFace}, {"DejaVuSans.ttf", 0}});
        normalBold = makeChain("NormalBold", {{"NotoSansCJK-Bold.ttc", kCjkJapaneseFace}, {"DejaVuSans-Bold.ttf", 0}});
        russian = makeChain("Russian", {{"DejaVuSans.ttf", 0}, {"NotoSansCJK-Regular.ttc", kCjkJapaneseFace}});
        russianBold =
            makeChain("RussianBold", {{"DejaVuSans-Bold.ttf", 0}, {"NotoSansCJK-Bold.ttc", kCjkJapaneseFace}});
        // The variants are raw pointers into this struct, so all four chains must live and die
        // together. A bold chain is its own bold variant.
        normal->setBoldVariant(normalBold.get());
        normalBold->setBoldVariant(normalBold.get());
        russian->setBoldVariant(russianBold.get());
        russianBold->setBoldVariant(russianBold.get());
    }
};

// Built at the first call of an accessor below, so MENTIS_FONT_DIR has to be set before then;
// later changes have no effect on these chains.
AppFonts& appFonts() {
    static AppFonts f;
    return f;
}
}  // namespace

const FontChain& Fonts::Normal() { return *appFonts().normal; }
const FontChain& Fonts::NormalBold() { return *appFonts().normalBold; }
const FontChain& Fonts::Russian() { return *appFonts().russian; }
const FontChain& Fonts::RussianBold() { return *appFonts().russianBold; }

}  // namespace engine
