#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

using namespace engine;

namespace {
TextStyle style(int size = 40) {
    TextStyle s;
    s.font = &Fonts::Normal();
    s.size = size;
    return s;
}

std::vector<std::string> lineTexts(const TextLayout& L) {
    std::vector<std::string> out;
    for (size_t i = 0; i < L.lines.size(); ++i) out.push_back(encodeUtf8(L.lineText(i)));
    return out;
}

float widthOf(const std::string& s, int size = 40) { return preferredTextSize(s, style(size)).x; }
}  // namespace

TEST(TextLineBreaks, LineFeedCarriageReturnCountsOnce) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\ncd", {"ab", "cd"}},
        {"ab\n\rcd", {"ab", "cd"}},
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\rcd", {"abcd"}},
        {"ab\n\r\n\rcd", {"ab", "", "cd"}},
        {"ab\n\ncd", {"ab", "", "cd"}},
        {"ab\n", {"ab", ""}},
    };
    for (const Case& c : cases) {
        TextLayout L = layoutText(c.text, style(), {1000, 1000});
        EXPECT_EQ(lineTexts(L), c.lines) << c.text;
    }
    // Lines stack by the font's line distance.
    TextLayout L = layoutText("ab\ncd", style(), {1000, 1000});
    const float skip = Fonts::Normal().lineMetrics(40).lineSkip;
    EXPECT_FLOAT_EQ(L.lines[1].top - L.lines[0].top, skip);
    EXPECT_FLOAT_EQ(L.textSize.y, 2 * skip);
}

TEST(TextWrap, BreaksAtSpacesAndAligns) {
    const float two = std::max(widthOf("alpha beta"), widthOf("gamma delta"));
    TextStyle s = style();
    s.hAlign = HAlign::Center;
    TextLayout L = layoutText("alpha beta gamma delta", s, {two + 5, 1000});
    EXPECT_EQ(lineTexts(L), (std::vector<std::string>{"alphabeta", "gammadelta"}));
    EXPECT_TRUE(L.fits);
    for (const TextLine& line : L.lines) {
        EXPECT_LE(line.width, two + 5);
        EXPECT_NEAR(line.left, (two + 5 - line.width) / 2, 1e-3f);  // trailing space not counted
        EXPECT_NEAR(line.glyphs.front().pos.x, line.left, 1e-3f);
    }
    // Without wrapping the text runs past the box on one line.
    s.wrap = false;
    TextLayout one = layoutText("alpha beta gamma delta", s, {two + 5, 1000});
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_FALSE(one.fits);
}

// A CJK paragraph never ends on a line of one character: the character before it moves down too.
TEST(TextWrap, CjkLastLineIsNeverASingleCharacter) {
    const std::string name = "ブロックタングラム";
    TextLayout L = layoutText(name, style(), {widthOf("ブロックタングラ") + 1, 1000});
    EXPECT_EQ(lineTexts(L), (std::vector<std::string>{"ブロックタング", "ラム"}));
    EXPECT_TRUE(L.fits);
    // Two characters left for the last line are left as they are.
    TextLayout M = layoutText(name, style(), {widthOf("ブロックタング") + 1, 1000});
    EXPECT_EQ(lineTexts(M), (std::vector<std::string>{"ブロックタング", "ラム"}));
    // A closing mark is not a character of its own: "。" stays with the one before it.
    TextLayout N = layoutText("ブロックタング。", style(), {widthOf("ブロックタン") + 1, 1000});
    EXPECT_EQ(lineTexts(N).back().size() > std::string("。").size(), true);
}

// A word wider than the line is cut with a hyphen, between syllables where one fits (a vowel on
// each side, the next part opening on a consonant, never before ь/ъ/й nor leaving one letter), and
// each line with its hyphen stays within the box. Words of no alphabet are cut bare.
TEST(TextWrap, OverlongWordBreaksWithAHyphenButDoesNotFit) {
    struct Case {
        const char* word;
        const char* fitting;  // the box is as wide as this text
        std::vector<std::string> lines;
    } cases[] = {
        {"incomprehensibilities", "incompre", {"incom-", "prehensi-", "bilities"}},
        {"последовательность", "последоват", {"последова-", "тельность"}},
        {"последовательность", "последо", {"после-", "дова-", "тель-", "ность"}},
        {"Цветная последовательность", "последоват", {"Цветная", "последова-", "тельность"}},
        {"подъезд", "подъе", {"подъ-", "езд"}},
        {"1234567890", "12345", {"12345", "67890"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const float w = widthOf(c.fitting);
        TextLayout L = layoutText(c.word, style(), {w, 1000});
        EXPECT_EQ(lineTexts(L), c.lines);
        EXPECT_FALSE(L.fits);
        for (const TextLine& line : L.lines) EXPECT_LE(line.width, w + 0.01f);
    }
    // Two letters never part: "ab" in a box for one is cut bare, without a hyphen.
    TextLayout ab = layoutText("ab", style(), {widthOf("a") + 1, 1000});
    EXPECT_EQ(lineTexts(ab), (std::vector<std::string>{"a", "b"}));
}

TEST(TextWrap, CjkBreaksBetweenCharactersKeepingClosingMarks) {
    // Japanese without spaces: any two characters may part, but "。" and "、" never start a line.
    const std::string jp = "きょうはとてもいいてんきですね。あしたもはれるでしょう、たぶん。";
    const float w = widthOf("きょうはとて");
    TextLayout L = layoutText(jp, style(), {w, 2000});
    ASSERT_GE(L.lines.size(), 4u);
    EXPECT_TRUE(L.fits);
    std::u32string joined;
    for (size_t i = 0; i < L.lines.size(); ++i) {
        EXPECT_LE(L.lines[i].width, w + 0.01f);
        std::u32string t = L.lineText(i);
        EXPECT_NE(t.front(), U'。');
        EXPECT_NE(t.front(), U'、');
        joined += t;
    }
    EXPECT_EQ(encodeUtf8(joined), jp);

    // Korean keeps words whole when spaces allow it.
    const std::string ko = "다람쥐 헌 쳇바퀴에 타고파";
    TextLayout K = layoutText(ko, style(), {widthOf("다람쥐 헌") + 2, 2000});
    EXPECT_EQ(lineTexts(K), (std::vector<std::string>{"다람쥐헌", "쳇바퀴에", "타고파"}));
    // ...and breaks inside when there is no space.
    TextLayout K2 = layoutText("다람쥐헌쳇바퀴에타고파", style(), {widthOf("다람쥐") + 2, 2000});
    EXPECT_EQ(lineTexts(K2), (std::vector<std::string>{"다람쥐", "헌쳇바", "퀴에타", "고파"}));
}

TEST(TextBestFit, ShrinksLongTextAndQueryAgrees) {
    TextStyle s = style();
    s.bestFit = true;
    s.bestFitMin = 10;
    s.bestFitMax = 80;
    const Vec2 box{400, 120};
    const std::string shortText = "Hi";
    const std::string longText = "A much longer sentence that needs several lines to fit in this box";
    TextLayout a = layoutText(shortText, s, box), b = layoutText(longText, s, box);
    EXPECT_EQ(a.chosenFontSize, 80);
    EXPECT_LT(b.chosenFontSize, a.chosenFontSize);
    EXPECT_TRUE(b.fits);
    EXPECT_EQ(bestFitSize(longText, s, box), b.chosenFontSize);
    // It is the largest size that fits: one more does not.
    TextStyle fixed = s;
    fixed.bestFit = false;
    fixed.size = b.chosenFontSize + 1;
    EXPECT_FALSE(layoutText(longText, fixed, box).fits);
    // Nothing fits: the minimum, reported as not fitting.
    TextLayout tiny = layoutText(longText, s, {20, 10});
    EXPECT_EQ(tiny.chosenFontSize, 10);
    EXPECT_FALSE(tiny.fits);
    // The query ignores whether best fit is switched on.
    EXPECT_EQ(bestFitSize(longText, fixed, box), b.chosenFontSize);
}

TEST(TextOverflow, TruncateDropsLinesBelowTheBox) {
    const float skip = Fonts::Normal().lineMetrics(40).lineSkip;
    TextStyle s = style();
    s.vAlign = VAlign::Bottom;
    TextLayout cut = layoutText("1\n2\n3\n4", s, {500, skip * 2.5f});
    EXPECT_EQ(lineTexts(cut), (std::vector<std::string>{"1", "2"}));
    EXPECT_NEAR(cut.lines.back().top + cut.lines.back().height, skip * 2.5f, 1e-3f);
    s.overflow = Overflow::Overflow;
    s.vAlign = VAlign::Middle;
    TextLayout all = layoutText("1\n2\n3\n4", s, {500, skip * 2.5f});
    EXPECT_EQ(all.lines.size(), 4u);
    EXPECT_NEAR(all.lines.front().top, (skip * 2.5f - 4 * skip) / 2, 1e-3f);
}

TEST(TextRich, ParsesTagsAndKeepsMalformedOnesLiteral) {
    const Color W = Color::white();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const Color half = Color::rgba8(0x11, 0x22, 0x33, 0x80);
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{U"plain", W, false, 20}}},
        {"a<color=red>b</color>c", {{U"a", W, false, 20}, {U"b", red, false, 20}, {U"c", W, false, 20}}},
        {"<color=#0000FF>x</color>", {{U"x", blue, false, 20}}},
        {"<color=#11223380>x", {{U"x", half, false, 20}}},
        {"<color=\"red\">x</color>", {{U"x", red, false, 20}}},
        {"<color=red>a<color=blue>b</color>c</color>",
         {{U"a", red, false, 20}, {U"b", blue, false, 20}, {U"c", red, false, 20}}},
        {"<b>a<size=30>b</size></b>c", {{U"a", W, true, 20}, {U"b", W, true, 30}, {U"c", W, false, 20}}},
        {"<color=notacolour>x", {{U"<color=notacolour>x", W, false, 20}}},
        {"<color=#12345>x", {{U"<color=#12345>x", W, false, 20}}},
        {"a</b>b</color>", {{U"a</b>b</color>", W, false, 20}}},
        {"<i>x</i>", {{U"<i>x</i>", W, false, 20}}},
        {"1 < 2 <b>3", {{U"1 < 2 ", W, false, 20}, {U"3", W, true, 20}}},
        {"<size=0>x<size=big>", {{U"<size=0>x<size=big>", W, false, 20}}},
        {"<<b>x", {{U"<", W, false, 20}, {U"x", W, true, 20}}},
        {"x<b", {{U"x<b", W, false, 20}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRichText(c.text, W, false, 20), c.runs) << c.text;
    EXPECT_EQ(parseColor("GREEN"), Color::rgba8(0, 128, 0));
    EXPECT_EQ(parseColor("lime"), Color::rgba8(0, 255, 0));
    EXPECT_EQ(parseColor("grey"), parseColor("gray"));
}

TEST(TextRich, LayoutCarriesRunStyles) {
    TextStyle s = style(20);
    s.rich = true;
    TextLayout L = layoutText("a<color=red><b>b</b></color><size=50>c</size>", s, {500, 500});
    ASSERT_EQ(L.glyphCount(), 3u);
    const auto& g = L.lines[0].glyphs;
    EXPECT_EQ(g[0].color, Color::white());
    EXPECT_EQ(g[1].color, Color(1, 0, 0, 1));
    EXPECT_TRUE(g[1].bold);
    EXPECT_EQ(g[2].fontSize, 50);
    EXPECT_FLOAT_EQ(L.lines[0].height, Fonts::Normal().lineMetrics(50).lineSkip);
    // Without rich mode the tags are text.
    s.rich = false;
    EXPECT_EQ(layoutText("<b>x</b>", s, {500, 500}).glyphCount(), 8u);
}

TEST(TextUtf8, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
    EXPECT_EQ(decodeUtf8("a\xFF" "b"), U"a\uFFFDb");
    EXPECT_EQ(decodeUtf8("\xE3\x81"), U"\uFFFD\uFFFD");    // truncated sequence
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");    // overlong '/'
    EXPECT_EQ(encodeUtf8(U"한글 ß 🙂"), "한글 ß 🙂");
}
