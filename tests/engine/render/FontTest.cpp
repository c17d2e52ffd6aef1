/*
 * Checks font chains, which are ordered lists of font faces searched for each character, and the
 * text drawn with them. The first tests ask a chain which face supplies a glyph, how a missing
 * font file is reported and in which directories fonts are looked up. The drawing tests lay text
 * out with layoutText, draw the layout in a frame of a headless renderer, fetch the picture with
 * grab and then count or read its pixels. A table of sample sentences is shared by the glyph
 * coverage test and the test that draws each language.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"
#include "RenderTestUtil.h"

using namespace engine;
using engine::test::HeadlessRenderer;
using engine::test::Pixel;

namespace {
struct Sample {
    const char* language;
    // Selects the Russian regular and bold chains in place of the normal ones.
    bool russianPair;
    const char* text;
};
const Sample kSamples[] = {
    {"English", false, "The quick brown fox jumps over the lazy dog!"},
    {"Spanish", false, "¿Quieres jugar? ¡Ñandú, acción!"},
    {"French", false, "Ça s'écrit à l'œil : « déjà vu »"},
    {"Portuguese", false, "Você não está só: ação e coração"},
    {"Russian", true, "Съешь же ещё этих мягких французских булок, да выпей чаю"},
    {"German", false, "Größe, Übung und Mühe: ß"},
    {"Italian", false, "Perché è già così?"},
    {"Korean", false, "다람쥐 헌 쳇바퀴에 타고파"},
    {"Japanese", false, "いろはにほへと ちりぬるを 漢字とカタカナ"},
    {"Dutch", false, "Één ijsje, graag"},
};

std::string hex(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps) s += "U+" + std::to_string(uint32_t(c)) + " ";
    return s;
}
}  // namespace

TEST(FontChains, FirstFaceWithTheGlyphWins) {
    const FontChain& normal = Fonts::Normal();
    ASSERT_TRUE(normal.usable());
    // faceFor gives the index of the face within the chain, so 0 for Latin, Hangul and Han alike
    // means that the first face draws them without a fallback.
    EXPECT_EQ(normal.faceFor(U'A'), 0);
    EXPECT_EQ(normal.faceFor(U'한'), 0);
    EXPECT_EQ(normal.faceFor(U'漢'), 0);
    const FontChain& ru = Fonts::Russian();
    EXPECT_EQ(ru.faceFor(U'Ж'), 0);
    EXPECT_EQ(ru.faceFor(U'か'), 1);  // DejaVu has no kana: the CJK face behind it draws it
    // U+10FFFD is a private-use code point, which the fonts are not expected to map.
    EXPECT_FALSE(normal.hasGlyph(0x10FFFD));
    // Tab, line breaks and the no-break space need no glyph and are left out; the missing code
    // point occurs twice in the text but is listed once.
    EXPECT_EQ(missingGlyphs(normal, "a\tb \n\r\u00A0c\U0010FFFD\U0010FFFD"), std::vector<char32_t>{0x10FFFD});
    EXPECT_EQ(normal.boldVariant(), &Fonts::NormalBold());
    EXPECT_EQ(ru.boldVariant(), &Fonts::RussianBold());
}

TEST(FontChains, MissingFilesAreReportedByName) {
    std::vector<std::string> errors;
    // Installed before the chain is built, so a report is caught whether it comes at construction,
    // at a glyph query or during layout.
    auto old = Log::setSink([&](LogLevel lvl, std::string_view m) {
        if (lvl == LogLevel::Error) errors.emplace_back(m);
    });
    FontChain broken("Broken", {{"/nonexistent/NoSuchFont.ttf", 0}});
    EXPECT_FALSE(broken.usable());
    EXPECT_FALSE(broken.hasGlyph(U'A'));
    // Layout still measures with a stand-in so boxes do not collapse.
    TextStyle s;
    s.font = &broken;
    EXPECT_GT(layoutText("abc", s, {500, 500}).textSize.y, 0);
    // Restored before the ASSERT below, which leaves the test at once when it fails; the sink
    // would then still refer to the destroyed errors vector.
    Log::setSink(old);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << errors[0];
}

TEST(FontChains, FontDirectoryOverrideComesFirst) {
    const auto dir = std::filesystem::temp_directory_path() / "mentis_font_override";
    std::filesystem::create_directories(dir);
    const auto link = dir / "DejaVuSans.ttf";
    // create_symlink fails when the name is taken, so a link left by an aborted run has to go
    // first.
    std::filesystem::remove(link);
    // The target is looked up before the variable is changed, so the link leads to the font that
    // the search finds without the override.
    std::filesystem::create_symlink(Fonts::Find("DejaVuSans.ttf"), link);
    const char* prev = std::getenv("MENTIS_FONT_DIR");
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::string saved = prev ? prev : "";
    // The list is separated by colons. Its first directory does not exist, so finding the link
    // also shows that the search moves on to the next entry.
    setenv("MENTIS_FONT_DIR", ("/nowhere:" + dir.string()).c_str(), 1);
    EXPECT_EQ(Fonts::Find("DejaVuSans.ttf"), link);
    EXPECT_TRUE(Fonts::Find("NoSuchFont.ttf").empty());
    // A variable that was not set before is removed again instead of being left behind empty.
    if (prev) setenv("MENTIS_FONT_DIR", saved.c_str(), 1);
    else unsetenv("MENTIS_FONT_DIR");
    std::filesystem::remove_all(dir);
}

TEST(FontCoverage, EveryInterfaceLanguageHasItsGlyphs) {
    for (const Sample& s : kSamples) {
        const FontChain& regular = s.russianPair ? Fonts::Russian() : Fonts::Normal();
        // The bold chain is checked as well, since a bold face can cover fewer characters than its
        // regular one.
        const FontChain& bold = s.russianPair ? Fonts::RussianBold() : Fonts::NormalBold();
        EXPECT_TRUE(missingGlyphs(regular, s.text).empty()) << s.language << ": " << hex(missingGlyphs(regular, s.text));
        EXPECT_TRUE(missingGlyphs(bold, s.text).empty()) << s.language << " bold";
    }
}

using TextDrawing = HeadlessRenderer;

TEST_F(TextDrawing, EveryInterfaceLanguageDrawsInk) {
    const Pixel bg{0, 0, 0, 255};
    for (const Sample& s : kSamples) {
        TextStyle st;
        st.font = s.russianPair ? &Fonts::Russian() : &Fonts::Normal();
        st.size = 40;
        st.color = Color::white();
        TextLayout L = layoutText(s.text, st, {1000, 300});
        r().beginFrame(Color::black());
        r().drawText(L, Vec2{40, 100});
        grab();
        // The counted area is the 1000 by 300 layout box moved by the draw offset of 40, 100.
        const int ink = inkCount(40, 100, 1040, 400, bg);
        EXPECT_GT(ink, 200) << s.language;
        // This band starts 100 pixels below the box, so ink here would mean that text was drawn
        // outside it.
        EXPECT_EQ(inkCount(0, 500, 1080, 600, bg), 0) << s.language;
    }
}

TEST_F(TextDrawing, GlyphsLandOnTheirBaselineInColour) {
    TextStyle st;
    st.font = &Fonts::Normal();
    st.size = 100;
    st.color = {1, 0, 0, 1};
    TextLayout L = layoutText("H", st, {400, 400});
    r().beginFrame(Color::black());
    r().drawText(L, Vec2{100, 100});
    grab();
    // The layout measures its baseline from its own top, so the draw offset is added to get a
    // picture row.
    const float baseline = 100 + L.lines[0].baseline;
    // The crossbar of an H sits about a third of the cap height above the baseline.
    int redRows = 0;
    for (int y = int(baseline) - 80; y < int(baseline); ++y) {
        // Half the glyph's width leads to a column between the two stems, where only the crossbar
        // can be red. The number of red rows is therefore the thickness of the bar.
        Pixel p = at(100 + int(L.lines[0].glyphs[0].size.x / 2), y);
        if (p.r > 200 && p.g < 40) ++redRows;
    }
    EXPECT_GT(redRows, 3);
    // An H has no descender; the two rows left out allow for a soft edge at the baseline.
    EXPECT_EQ(inkCount(0, int(baseline) + 2, 1080, int(baseline) + 60, {0, 0, 0, 255}), 0);  // nothing below
    EXPECT_EQ(inkCount(0, 0, 1080, 100, {0, 0, 0, 255}), 0);                               // nothing above
}

TEST_F(TextDrawing, OutlineSurroundsTheGlyphs) {
    TextStyle st;
    st.font = &Fonts::Normal();
    st.size = 80;
    st.color = Color::white();
    st.outline = Color{0, 0, 1, 1};
    st.outlineWidth = 4;
    TextLayout L = layoutText("I", st, {400, 400});
    r().beginFrame(Color::black());
    r().drawText(L, Vec2{100, 100});
    grab();
    // Scan across the stem at mid height: blue, then white, then blue again.
    const int y = int(100 + L.lines[0].baseline - 30);
    std::string pattern;
    // Runs 10 pixels past the text width so that the outline on the right side is scanned too.
    for (int x = 100; x < 100 + int(L.lines[0].width) + 10; ++x) {
        Pixel p = at(x, y);
        // Fill is high in red and blue, outline in blue alone, and blended edge pixels match
        // neither and become dots. Dots are dropped and repeats collapsed, so a row like
        // .BBB.WWWW.BBB. ends up as BWB.
        char c = p.r > 200 && p.b > 200 ? 'W' : p.b > 200 && p.r < 60 ? 'B' : '.';
        if (c != '.' && (pattern.empty() || pattern.back() != c)) pattern += c;
    }
    EXPECT_EQ(pattern, "BWB");
}

TEST_F(TextDrawing, SmallTextScaledNearItsRasterSizeKeepsEveryStroke) {
    // 10-pixel text at 0.955 and 1.045 still rasterises at 10 pixels; drawn a fraction smaller
    // or larger than that raster a glyph would lose or double columns and rows of its strokes.
    const Pixel bg{0, 0, 0, 255};
    for (const char* glyph : {"m", "I", "e", "W"}) {
        TextStyle st;
        st.font = &Fonts::Normal();
        st.size = 10;
        st.color = Color::white();
        TextLayout L = layoutText(glyph, st, {40, 40});
        auto inkAt = [&](float scale) {
            r().beginFrame(Color::black());
            // The position is fractional on both axes, so the glyph's origin does not start out on
            // a whole pixel.
            r().drawText(L, Renderer::boxTransform({300.3f, 400.6f}, {0, 0}, scale, 0));
            grab();
            return inkCount(250, 350, 350, 450, bg);
        };
        const int exact = inkAt(1);
        // Without this an empty picture would pass, as zero ink equals zero ink at the other
        // scales.
        ASSERT_GT(exact, 4) << glyph;
        for (float scale : {0.955f, 1.045f}) EXPECT_EQ(inkAt(scale), exact) << glyph << " at scale " << scale;
    }
}

TEST_F(TextDrawing, RotatedBoxTurnsTheText) {
    TextStyle st;
    st.font = &Fonts::Normal();
    st.size = 60;
    TextLayout L = layoutText("IIIIIIII", st, {600, 100});
    // The point {0, 50}, the middle of the left edge of the 100 high box, is placed on this pivot,
    // so the turned row runs from y 960 up by the line's width.
    const Vec2 pivot{540, 960};
    r().beginFrame(Color::black());
    // Turned a quarter: the row of strokes becomes a column above the pivot.
    r().drawText(L, Renderer::boxTransform(pivot, {0, 50}, 1, 90));
    grab();
    const Pixel bg{0, 0, 0, 255};
    EXPECT_GT(inkCount(470, 960 - int(L.lines[0].width), 610, 960, bg), 200);
    EXPECT_EQ(inkCount(620, 0, 1080, 1920, bg), 0);
    // A turn the other way would put the column below the pivot and fail here.
    EXPECT_EQ(inkCount(0, 970, 1080, 1920, bg), 0);
}
