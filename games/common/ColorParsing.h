#pragma once
// Colours the level tables and scenes give as text or as hue, saturation and value.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace mentis::games {

// Hue, saturation and value each 0..1 (a hue of 1 is red again); values outside are clamped,
// the hue wraps.
engine::Color ColorFromHSV(float h, float s, float v, float alpha = 1);

// "#RGB", "#RRGGBB" or "#RRGGBBAA" (the "#" may be left out), hex digits in either case; a few
// colour names ("red", "green", "blue", "white", "black", "yellow", "cyan", "magenta", "grey",
// "gray", "clear"). Nothing for anything else.
std::optional<engine::Color> ParseHtmlColor(std::string_view text);

}  // namespace mentis::games
