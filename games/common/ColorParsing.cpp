/*
 * Converts hue, saturation and value, or colour text, into an engine colour. The two conversions
 * are independent; the text parser tries the names first, then hex digits, and gives nothing as
 * soon as a character doesn't fit.
 */
#include "games/common/ColorParsing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace mentis::games {

engine::Color ColorFromHSV(float h, float s, float v, float alpha) {
    // Keeps the fractional part, so -0.25 becomes 0.75 and 1 becomes 0.
    h = h - std::floor(h);
    s = std::clamp(s, 0.f, 1.f);
    v = std::clamp(v, 0.f, 1.f);
    const float sector = h * 6;
    // A tiny negative hue can round up to exactly 1 above, making the sector 6; the modulo brings
    // it back to 0, red.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    // For h = 1/12 with s and v at 1, the sector is 0.5, so i = 0 and f = 0.5; p = 0 and t = 0.5
    // give orange (1, 0.5, 0).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, engine::Color>, 11> kNames = {{
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"clear", {0, 0, 0, 0}},
    }};
    // Names match in lower case only, and before the "#" is removed, so "#red" is read as hex and
    // fails on its "r".
    for (const auto& [name, color] : kNames)
        if (text == name) return color;
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 6 && n != 8) return std::nullopt;
    int digits[8] = {};
    for (std::size_t i = 0; i < n; ++i)
        if ((digits[i] = HexDigit(text[i])) < 0) return std::nullopt;
    auto byte = [&](std::size_t i) { return static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.f; };
    // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88".
    if (n == 3)
        return engine::Color(digits[0] * 17 / 255.f, digits[1] * 17 / 255.f, digits[2] * 17 / 255.f, 1);
    return engine::Color(byte(0), byte(2), byte(4), n == 8 ? byte(6) : 1.f);
}

}  // namespace mentis::games
