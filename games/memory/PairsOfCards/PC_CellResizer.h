#pragma once
// PairsOfCards' card grid by card count and screen shape: a square cell, the spacing (x, y)
// and the shift (0, -offset) of the grid's panel.
#include <array>
#include <optional>

#include "games/common/AspectLayout.h"

namespace mentis::games {

// PairsOfCards' grid: square cell, spacing (x, y) and the panel shift (0, -offset).
struct PC_CellLayout {
    AspectPair cell, spacingX, spacingY, offset;
};
struct PC_CellSize {
    int cell = 0;
    int spacingX = 0;
    int spacingY = 0;
    int offset = 0;
    bool operator==(const PC_CellSize&) const = default;
};

class PC_CellResizer {
public:
    static constexpr std::array<int, 7> kCardCounts = {6, 8, 12, 16, 18, 20, 24};
    // The table row of a card count; null for a count the table does not know.
    static std::optional<PC_CellLayout> Layout(int cards);
    // Zero sizes for a count the table does not know.
    static PC_CellSize ComputeCellSize(int cards, float aspectFactor);
};

}  // namespace mentis::games
