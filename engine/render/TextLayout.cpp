#include "engine/render/TextLayout.h"

#include <algorithm>
#include <functional>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

enum class Kind : uint8_t { Glyph, Space, Fixed, ZeroBreak, Newline };

struct Item {
    char32_t cp;
    Kind kind;
    float adv;
    int size;
    Color color;
    bool bold;
};

struct Range {
    int begin, end;       // items, trailing spaces excluded
    bool forced;          // broken inside a word because the word alone is wider than the box
    bool hyphen = false;  // that break is marked with a hyphen at the line's end
};

struct Resolved {
    const FontChain* chain;
    bool synthetic;
};

Resolved resolve(const FontChain* base, bool bold) {
    if (!bold) return {base, false};
    if (base->boldVariant()) return {base->boldVariant(), false};
    return {base, true};
}

bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// Scripts written without spaces between words: a line may break between any two characters.
bool isCjk(char32_t c) {
    return isHangul(c) || (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
           (c >= 0x3000 && c <= 0x303F) ||                  // CJK punctuation
           (c >= 0x3040 && c <= 0x30FF) ||                  // kana
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool oneOf(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Characters that may not begin a line (closing marks, small kana, prolonged sound mark).
bool noBreakBefore(char32_t c) {
    return oneOf(U"、。，．・：；？！゛゜ー‐～…‥〉》」』】〕）］｝〙〗〟’”ゝゞ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                 U"),.!?:;]}%»›",
                 c);
}

// Characters that may not end a line (opening marks).
bool noBreakAfter(char32_t c) { return oneOf(U"〈《「『【〔（［｛〘〖〝‘“([{«‹", c); }

bool isBreakingSpace(char32_t c) { return c == U' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x2006) || c == 0x2008 || c == 0x2009 || c == 0x200A; }

bool isIgnorable(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || (c >= 0x200C && c <= 0x200F) || c == 0x2060 ||
           (c >= 0x202A && c <= 0x202E);
}

std::vector<Item> buildItems(const std::string& utf8, const TextStyle& st, int size) {
    const std::vector<TextRun> runs =
        st.rich ? parseRichText(utf8, st.color, st.bold, size) : plainRun(utf8, st.color, st.bold, size);
    struct Flat {
        char32_t cp;
        const TextRun* run;
    };
    std::vector<Flat> flat;
    for (const TextRun& r : runs)
        for (char32_t c : r.text) flat.push_back({c, &r});
    std::vector<Item> items;
    items.reserve(flat.size());
    for (size_t k = 0; k < flat.size(); ++k) {
        const char32_t c = flat[k].cp;
        const TextRun& r = *flat[k].run;
        auto advance = [&](char32_t g) {
            Resolved f = resolve(st.font, r.bold);
            return f.chain->glyph(g, r.size, f.synthetic).advance;
        };
        if (c == U'\n') {
            // "\n\r" is how the text table writes one break; it must not count twice.
            items.push_back({c, Kind::Newline, 0, r.size, r.color, r.bold});
            if (k + 1 < flat.size() && flat[k + 1].cp == U'\r') ++k;
        } else if (c == U'\r') {
            if (k + 1 < flat.size() && flat[k + 1].cp == U'\n') {
                items.push_back({U'\n', Kind::Newline, 0, r.size, r.color, r.bold});
                ++k;
            }
        } else if (c == U'\t') {
            items.push_back({U' ', Kind::Space, 4 * advance(U' '), r.size, r.color, r.bold});
        } else if (isBreakingSpace(c)) {
            items.push_back({c, Kind::Space, advance(c), r.size, r.color, r.bold});
        } else if (c == 0x00A0 || c == 0x202F || c == 0x2007) {
            items.push_back({c, Kind::Fixed, advance(c), r.size, r.color, r.bold});
        } else if (c == 0x200B) {
            items.push_back({c, Kind::ZeroBreak, 0, r.size, r.color, r.bold});
        } else if (!isIgnorable(c)) {
            items.push_back({c, Kind::Glyph, advance(c), r.size, r.color, r.bold});
        }
    }
    return items;
}

bool isGap(Kind k) { return k == Kind::Space || k == Kind::ZeroBreak; }

// Letters of the alphabetic scripts, where a word broken across lines takes a hyphen.
bool isAlphabetic(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x52F);
}

bool isVowel(char32_t c) {
    return oneOf(U"aeiouyAEIOUYàáâãäåæèéêëìíîïòóôõöøœùúûüýÿÀÁÂÃÄÅÆÈÉÊËÌÍÎÏÒÓÔÕÖØŒÙÚÛÜÝŸ"
                 U"аеёиоуыэюяіїєАЕЁИОУЫЭЮЯІЇЄ",
                 c);
}

// Signs that belong to the letter before them and so never start a line: ь, ъ, й.
bool staysWithPrevious(char32_t c) { return oneOf(U"ьъйЬЪЙ", c); }

// Where a word too wide for the line is cut, given the items [start, stop) that fit before the
// hyphen's own width is counted. A syllable cut is preferred: before a lone consonant between
// vowels ("по-сле", "bi-li") or after the first consonant of a cluster ("пос-ле", "incom-pre"; a
// sign such as ь or й stays with its letter), with a vowel on each side. Else any cut between two
// letters leaving two on each side. -1 when the word is no alphabetic word (digits, CJK, symbols)
// or has no such cut.
int hyphenPoint(const std::vector<Item>& items, int start, int stop, int paragraphEnd, float maxW,
                const std::function<float(const Item&)>& hyphenWidth) {
    int wordEnd = stop;
    while (wordEnd < paragraphEnd && items[wordEnd].kind == Kind::Glyph) ++wordEnd;
    int wordStart = start;
    while (wordStart < stop && items[wordStart].kind != Kind::Glyph) ++wordStart;
    for (int k = wordStart; k < wordEnd; ++k)
        if (!isAlphabetic(items[k].cp)) return -1;
    std::vector<float> widthTo(stop - start + 1, 0);
    for (int k = start; k < stop; ++k) widthTo[k - start + 1] = widthTo[k - start] + items[k].adv;
    auto vowel = [&](int k) { return isVowel(items[k].cp); };
    auto vowelIn = [&](int b, int e) {
        for (int k = b; k < e; ++k)
            if (vowel(k)) return true;
        return false;
    };
    auto syllableCut = [&](int j) {
        if (vowel(j) || !vowelIn(wordStart, j) || !vowelIn(j, wordEnd)) return false;
        if (vowel(j - 1)) return j + 1 < wordEnd && vowel(j + 1);  // V|CV
        int a = j - 1;
        while (a > wordStart && staysWithPrevious(items[a].cp)) --a;
        return vowel(a) || (a > wordStart && vowel(a - 1));  // VC|C..., and a sign after a vowel
    };
    int any = -1;
    for (int j = stop; j >= wordStart + 2; --j) {
        if (wordEnd - j < 2 || staysWithPrevious(items[j].cp)) continue;
        if (widthTo[j - start] + hyphenWidth(items[j - 1]) > maxW + 0.01f) continue;
        if (syllableCut(j)) return j;
        if (any < 0) any = j;
    }
    return any;
}

// A paragraph whose last line would hold one CJK character alone takes the character before it down
// too, where a break between those two is allowed: "ブロックタングラ / ム" becomes "ブロックタング / ラム".
void avoidCjkOrphan(const std::vector<Item>& items, std::vector<Range>& out) {
    if (out.size() < 2) return;
    Range& last = out.back();
    Range& prev = out[out.size() - 2];
    if (last.end - last.begin != 1 || prev.forced || prev.end != last.begin) return;
    const int b = last.begin;
    if (items[b].kind != Kind::Glyph || !isCjk(items[b].cp) || prev.end - prev.begin < 3) return;
    const Item& moved = items[b - 1];
    const Item& before = items[b - 2];
    if (moved.kind != Kind::Glyph || before.kind != Kind::Glyph || !isCjk(moved.cp)) return;
    if (noBreakBefore(moved.cp) || noBreakAfter(before.cp)) return;
    prev.end = b - 1;
    last.begin = b - 1;
}

void breakParagraph(const std::vector<Item>& items, int pb, int pe, float maxW, bool wrap,
                    const std::function<float(const Item&)>& hyphenWidth, std::vector<Range>& out) {
    auto trimmed = [&](int b, int e) {
        while (e > b && isGap(items[e - 1].kind)) --e;
        return e;
    };
    if (!wrap || pb == pe) {
        out.push_back({pb, trimmed(pb, pe), false});
        return;
    }
    int start = pb;
    while (true) {
        float width = 0;
        int strong = -1, weak = -1;
        bool content = false, broke = false;
        for (int i = start; i < pe; ++i) {
            const Item& it = items[i];
            if (isGap(it.kind)) {
                if (content) strong = i;
                width += it.adv;
                continue;
            }
            if (content && i > start && !isGap(items[i - 1].kind)) {
                const char32_t prev = items[i - 1].cp;
                if ((isCjk(prev) || isCjk(it.cp)) && !noBreakBefore(it.cp) && !noBreakAfter(prev))
                    (isHangul(prev) || isHangul(it.cp) ? weak : strong) = i;
            }
            if (content && width + it.adv > maxW + 0.01f) {
                const bool forced = strong <= start && weak <= start;
                int end = strong > start ? strong : weak > start ? weak : i;
                const int cut = forced ? hyphenPoint(items, start, i, pe, maxW, hyphenWidth) : -1;
                if (cut > start) end = cut;
                out.push_back({start, trimmed(start, end), forced, cut > start});
                start = end;
                while (start < pe && isGap(items[start].kind)) ++start;
                broke = true;
                break;
            }
            width += it.adv;
            content = true;
        }
        if (!broke) {
            out.push_back({start, trimmed(start, pe), false});
            avoidCjkOrphan(items, out);
            return;
        }
        if (start >= pe) return;
    }
}

TextLayout layoutAt(const std::string& utf8, const TextStyle& st, int size, Vec2 box) {
    TextLayout L;
    L.chosenFontSize = size;
    L.boxSize = box;
    L.font = st.font;
    L.outline = st.outline;
    L.outlineWidth = st.outlineWidth;
    if (utf8.empty()) return L;
    const std::vector<Item> items = buildItems(utf8, st, size);
    auto hyphenGlyph = [&](const Item& after) {
        const Resolved f = resolve(st.font, after.bold);
        return f.chain->glyph(U'-', after.size, f.synthetic).advance;
    };
    const std::function<float(const Item&)> hyphenWidth = hyphenGlyph;

    std::vector<Range> ranges;
    int pb = 0;
    for (int i = 0; i <= int(items.size()); ++i) {
        if (i == int(items.size()) || items[i].kind == Kind::Newline) {
            breakParagraph(items, pb, i, box.x, st.wrap, hyphenWidth, ranges);
            pb = i + 1;
        }
    }

    bool forced = false;
    float top = 0, widest = 0;
    L.lines.reserve(ranges.size());
    for (const Range& r : ranges) {
        forced |= r.forced;
        TextLine line;
        // Line height follows the largest character on it; an empty line keeps the base size.
        int biggest = 0;
        for (int i = r.begin; i < r.end; ++i) biggest = std::max(biggest, items[i].size);
        if (biggest == 0) biggest = (r.begin < int(items.size())) ? items[r.begin].size : size;
        const FontChain::LineMetrics& m = st.font->lineMetrics(biggest);
        line.top = top;
        line.height = m.lineSkip * st.lineSpacing;
        line.baseline = top + m.ascent;
        float x = 0;
        for (int i = r.begin; i < r.end; ++i) {
            const Item& it = items[i];
            if (it.kind == Kind::Glyph)
                line.glyphs.push_back({it.cp, {x, top}, {it.adv, line.height}, line.baseline, it.color, it.bold, it.size});
            x += it.adv;
        }
        if (r.hyphen) {
            const Item& last = items[r.end - 1];
            const float adv = hyphenGlyph(last);
            line.glyphs.push_back({U'-', {x, top}, {adv, line.height}, line.baseline, last.color, last.bold, last.size});
            x += adv;
        }
        line.width = x;
        widest = std::max(widest, x);
        top += line.height;
        L.lines.push_back(std::move(line));
    }
    L.textSize = {widest, top};
    const float slack = 0.5f;
    L.fits = !forced && widest <= box.x + slack && top <= box.y + slack;

    if (st.overflow == Overflow::Truncate) {
        size_t keep = 0;
        while (keep < L.lines.size() && L.lines[keep].top + L.lines[keep].height <= box.y + slack) ++keep;
        L.lines.resize(keep);
    }
    const float shown = L.lines.empty() ? 0 : L.lines.back().top + L.lines.back().height;
    const float dy = st.vAlign == VAlign::Top ? 0 : st.vAlign == VAlign::Middle ? (box.y - shown) / 2 : box.y - shown;
    for (TextLine& line : L.lines) {
        const float dx = st.hAlign == HAlign::Left     ? 0
                         : st.hAlign == HAlign::Center ? (box.x - line.width) / 2
                                                       : box.x - line.width;
        line.left = dx;
        line.top += dy;
        line.baseline += dy;
        for (LaidGlyph& g : line.glyphs) {
            g.pos.x += dx;
            g.pos.y += dy;
            g.baseline += dy;
        }
    }
    return L;
}

TextStyle withFont(const TextStyle& st) {
    TextStyle s = st;
    if (!s.font) s.font = &Fonts::Normal();
    return s;
}

int searchBestFit(const std::string& utf8, const TextStyle& st, Vec2 box) {
    int lo = std::max(1, std::min(st.bestFitMin, st.bestFitMax)), hi = std::max(lo, st.bestFitMax);
    // Largest size that fits; fitting shrinks as size grows, so a binary search finds it.
    if (!layoutAt(utf8, st, lo, box).fits) return lo;
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        if (layoutAt(utf8, st, mid, box).fits) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

}  // namespace

size_t TextLayout::glyphCount() const {
    size_t n = 0;
    for (const TextLine& l : lines) n += l.glyphs.size();
    return n;
}

std::u32string TextLayout::lineText(size_t line) const {
    std::u32string s;
    if (line < lines.size())
        for (const LaidGlyph& g : lines[line].glyphs) s.push_back(g.cp);
    return s;
}

TextLayout layoutText(const std::string& utf8, const TextStyle& style, Vec2 box) {
    const TextStyle st = withFont(style);
    const int size = st.bestFit ? searchBestFit(utf8, st, box) : std::max(1, st.size);
    return layoutAt(utf8, st, size, box);
}

int bestFitSize(const std::string& utf8, const TextStyle& style, Vec2 box) {
    return searchBestFit(utf8, withFont(style), box);
}

Vec2 preferredTextSize(const std::string& utf8, const TextStyle& style) {
    TextStyle st = withFont(style);
    st.wrap = false;
    st.bestFit = false;
    st.overflow = Overflow::Overflow;
    return layoutAt(utf8, st, std::max(1, st.size), {1e9f, 1e9f}).textSize;
}

std::vector<char32_t> missingGlyphs(const FontChain& chain, const std::string& utf8) {
    std::vector<char32_t> missing;
    for (char32_t c : decodeUtf8(utf8)) {
        if (isIgnorable(c) || isBreakingSpace(c) || c == U'\t' || c == 0xA0 || c == 0x202F || c == 0x2007 ||
            c == 0x200B)
            continue;
        if (!chain.hasGlyph(c) && std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
    }
    return missing;
}

}  // namespace engine
