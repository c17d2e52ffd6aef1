/*
 * Runs tables of inputs through the two colour routines, one taking hue, saturation and value and
 * the other text, and compares the results channel by channel.
 */
#include "games/common/ColorParsing.h"

#include <gtest/gtest.h>

#include <string>

namespace mentis::games {
namespace {

// The tolerance of 0.001 is below one step of an 8-bit channel (1/255, about 0.0039), so a byte
// that is off by one still fails.
void ExpectColor(engine::Color got, engine::Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-3f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-3f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-3f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-3f) << what;
}

TEST(ColorParsing, HueSaturationValue) {
    struct Case {
        float h, s, v;
        engine::Color rgb;
    };
    for (const Case& c : {
             // Hue is a fraction of a full turn, so 1.5 counts as 0.5, cyan. The lowest channel is
             // v * (1 - s): 0.8 * 0.5 = 0.4 in the fifth row.
             Case{0, 1, 1, {1, 0, 0, 1}},
             Case{1.f / 3, 1, 1, {0, 1, 0, 1}},
             Case{2.f / 3, 1, 1, {0, 0, 1, 1}},
             Case{1.f / 6, 1, 1, {1, 1, 0, 1}},
             Case{0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f, 1}},
             Case{0.25f, 0, 0.3f, {0.3f, 0.3f, 0.3f, 1}},  // no saturation: a grey
             Case{1, 1, 1, {1, 0, 0, 1}},                  // the hue wraps
             Case{1.5f, 1, 1, {0, 1, 1, 1}},
             Case{0, 2, -1, {0, 0, 0, 1}},                  // clamped
         })
        ExpectColor(ColorFromHSV(c.h, c.s, c.v), c.rgb, "hsv " + std::to_string(c.h) + "," + std::to_string(c.s));
}

TEST(ColorParsing, HtmlColours) {
    struct Case {
        const char* text;
        engine::Color color;
    };
    for (const Case& c : {
             // Short forms double each digit, so 3a7 reads as 33 AA 77; a fourth pair is alpha,
             // and the # may be left out.
             Case{"#FF0000", {1, 0, 0, 1}},
             Case{"00ff00", {0, 1, 0, 1}},
             Case{"#0000FF80", {0, 0, 1, 128 / 255.f}},
             Case{"#fff", {1, 1, 1, 1}},
             Case{"#3a7", {0x33 / 255.f, 0xAA / 255.f, 0x77 / 255.f, 1}},
             Case{"red", {1, 0, 0, 1}},
             Case{"clear", {0, 0, 0, 0}},
         }) {
        const auto color = ParseHtmlColor(c.text);
        ASSERT_TRUE(color) << c.text;
        ExpectColor(*color, c.color, c.text);
    }
    for (const char* bad : {"", "#", "#12", "#12345", "#GG0000", "Red", "#1234567", " #FFFFFF"})
        EXPECT_FALSE(ParseHtmlColor(bad)) << "'" << bad << "'";
}

}  // namespace
}  // namespace mentis::games
