#pragma once
// Rich-text markup: <color=name|#rrggbb|#rrggbbaa>...</color>, <b>...</b>, <size=n>...</size>,
// nestable. Anything else that looks like a tag (unknown, malformed, unmatched close) stays
// literal text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::u32string text;
    Color color;
    bool bold = false;
    int size = 0;
    bool operator==(const TextRun&) const = default;
};

// Splits text into runs of one style. Adjacent runs always differ in style.
std::vector<TextRun> parseRichText(std::string_view utf8, Color color, bool bold, int size);
// The same text as one run, tags untouched.
std::vector<TextRun> plainRun(std::string_view utf8, Color color, bool bold, int size);

// "#rrggbb", "#rrggbbaa" or a colour name (case-insensitive); nullopt otherwise.
std::optional<Color> parseColor(std::string_view text);
std::optional<Color> namedColor(std::string_view name);

}  // namespace engine
