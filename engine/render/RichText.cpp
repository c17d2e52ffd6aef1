/*
 * Turns marked-up UTF-8 into runs of one style, and colour text into colours. The parser decodes
 * the text once and walks it from left to right: plain stretches are appended under the style in
 * force, and a tag is consumed when it changes that state. Colours and sizes live on stacks and
 * bold is a depth count, so a closing tag brings back what its own kind had before. Whatever fails
 * to parse falls through to the literal path.
 */
#include "engine/render/RichText.h"

#include <cctype>
#include <cstdlib>

#include "engine/render/Utf8.h"

namespace engine {

namespace {
struct Named {
    const char* name;
    uint32_t rgba;
};
// The usual web colour names, which is also what rich-text authors expect.
constexpr Named kNames[] = {
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},      {"gray", 0x808080ff},      {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},   {"maroon", 0x800000ff},    {"navy", 0x000080ff},    {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"pink", 0xffc0cbff},      {"purple", 0x800080ff},  {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},      {"white", 0xffffffff},   {"yellow", 0xffff00ff},
    {"darkgreen", 0x006400ff}, {"darkred", 0x8b0000ff},   {"gold", 0xffd700ff},    {"violet", 0xee82eeff},
};

// Red sits in the highest byte and alpha in the lowest: 0xffa500ff gives 255, 165, 0, 255.
Color fromRgba(uint32_t v) {
    return Color::rgba8(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}

// The casts matter: std::tolower is undefined for a negative char, which bytes from 0x80 up can
// be.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Takes off one matching pair; a lone quote or a mismatched pair stays. The result is a view into
// the caller's text.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Tag bodies are ASCII; anything else cannot be a tag.
bool asciiBody(std::u32string_view body, std::string& out) {
    out.clear();
    for (char32_t c : body) {
        // Control characters refuse the tag too, so a line break between the brackets leaves it
        // literal. On refusal out holds a partial copy, which the caller must not use.
        if (c >= 0x80 || c < 0x20) return false;
        out.push_back(char(c));
    }
    return true;
}
}  // namespace

std::optional<Color> namedColor(std::string_view name) {
    for (const Named& n : kNames)
        if (equalsNoCase(name, n.name)) return fromRgba(n.rgba);
    return std::nullopt;
}

// Quotes come off here and not in namedColor. Blanks are not trimmed, so a name with a leading
// space is no colour.
std::optional<Color> parseColor(std::string_view text) {
    text = unquote(text);
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : hex) {
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                : -1;
            if (d < 0) return std::nullopt;
            // The length check above caps this at eight digits, which exactly fill 32 bits.
            v = (v << 4) | uint32_t(d);
        }
        // Six digits carry no alpha, so an opaque byte goes in below them: ff8000 becomes
        // 0xff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xff;
        return fromRgba(v);
    }
    return namedColor(text);
}

// Gives one run even for empty text, where parseRichText gives none.
std::vector<TextRun> plainRun(std::string_view utf8, Color color, bool bold, int size) {
    return {TextRun{decodeUtf8(utf8), color, bold, size}};
}

std::vector<TextRun> parseRichText(std::string_view utf8, Color color, bool bold, int size) {
    const std::u32string text = decodeUtf8(utf8);
    // The caller's style stays at the bottom of each stack: closing tags pop only what lies above
    // it, so back() is valid throughout.
    std::vector<Color> colours{color};
    std::vector<int> sizes{size};
    int boldDepth = 0;
    std::vector<TextRun> runs;
    auto append = [&](std::u32string_view s) {
        if (s.empty()) return;
        const Color c = colours.back();
        const bool b = bold || boldDepth > 0;
        const int sz = sizes.back();
        // A bold tag opened and closed with nothing inside does not split the text around it,
        // because the style is compared with the last run and not with the last tag.
        if (runs.empty() || runs.back().color != c || runs.back().bold != b || runs.back().size != sz)
            runs.push_back({{}, c, b, sz});
        runs.back().text.append(s);
    };
    std::string body;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != U'<') {
            size_t j = text.find(U'<', i);
            if (j == std::u32string::npos) j = text.size();
            append(std::u32string_view(text).substr(i, j - i));
            i = j;
            continue;
        }
        const size_t close = text.find(U'>', i + 1);
        const size_t nextOpen = text.find(U'<', i + 1);
        bool handled = false;
        // If another opening bracket comes before the closing one, this one starts no tag: it is
        // written out and the later one gets its own try.
        if (close != std::u32string::npos && (nextOpen == std::u32string::npos || nextOpen > close) &&
            asciiBody(std::u32string_view(text).substr(i + 1, close - i - 1), body)) {
            std::string_view tag = body;
            auto value = [&](std::string_view name) -> std::optional<std::string_view> {
                // Needs at least one character after the equals sign and no blank before it.
                if (tag.size() > name.size() + 1 && equalsNoCase(tag.substr(0, name.size()), name) &&
                    tag[name.size()] == '=')
                    return tag.substr(name.size() + 1);
                return std::nullopt;
            };
            if (equalsNoCase(tag, "b")) {
                ++boldDepth;
                handled = true;
            } else if (equalsNoCase(tag, "/b")) {
                // The comma puts both steps under the condition. Kinds are not matched against
                // each other, so bold may close inside a colour opened after it and the colour
                // goes on.
                if (boldDepth > 0) --boldDepth, handled = true;
            } else if (equalsNoCase(tag, "/color")) {
                if (colours.size() > 1) colours.pop_back(), handled = true;
            } else if (equalsNoCase(tag, "/size")) {
                if (sizes.size() > 1) sizes.pop_back(), handled = true;
            } else if (auto v = value("color")) {
                // A bad colour pushes nothing, so its closing tag will end an outer colour if
                // there is one.
                if (auto c = parseColor(*v)) colours.push_back(*c), handled = true;
            } else if (auto v = value("size")) {
                std::string digits(unquote(*v));
                char* end = nullptr;
                long n = digits.empty() ? 0 : std::strtol(digits.c_str(), &end, 10);
                // end stays null for empty digits and otherwise marks where strtol stopped, so
                // 12px is refused, as are 0 and 2001. A number too big for long comes back as the
                // type's limit, which is out of range too.
                if (end && *end == '\0' && n > 0 && n <= 2000) sizes.push_back(int(n)), handled = true;
            }
        }
        if (handled) {
            i = close + 1;
        } else {
            // Only the bracket is written. The scan resumes right behind it, so the rest of the
            // would-be tag joins the same run as ordinary text.
            append(U"<");
            ++i;
        }
    }
    return runs;
}

}  // namespace engine
