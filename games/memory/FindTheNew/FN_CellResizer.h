#pragma once
// FindTheNew's card grid by picture count and screen shape: a square cell, the instruction
// text's height and the card panel's anchored height.
#include <array>
#include <optional>

#include "games/common/AspectLayout.h"

namespace mentis::games {

// FindTheNew's grid: square cell, the instruction text's y and the card panel's anchored y.
struct FN_CellLayout {
    AspectPair cell, textY, panelY;
};
struct FN_CellSize {
    int cell = 0;
    int textY = 0;
    int panelY = 0;
    bool operator==(const FN_CellSize&) const = default;
};

class FN_CellResizer {
public:
    static constexpr std::array<int, 10> kCardCounts = {2, 3, 4, 6, 8, 12, 16, 18, 20, 24};
    static std::optional<FN_CellLayout> Layout(int cards);
    static FN_CellSize ComputeCellSize(int cards, float aspectFactor);
};

}  // namespace mentis::games
