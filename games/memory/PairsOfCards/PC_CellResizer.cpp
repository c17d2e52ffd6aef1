/*
 * Finds the grid's table row by card count, then reduces each of its value pairs to one whole
 * number for the screen's aspect factor. The braces of a row hold the cell, the horizontal
 * spacing, the vertical spacing and the offset, in that order.
 */
#include "games/memory/PairsOfCards/PC_CellResizer.h"

namespace mentis::games {

std::optional<PC_CellLayout> PC_CellResizer::Layout(int cards) {
    switch (cards) {
        case 6: return PC_CellLayout{{125, 165}, {15, 5}, {15, 5}, {65, 0}};
        case 8: return PC_CellLayout{{115, 115}, {5, 65}, {5, 10}, {0, 0}};
        case 12: return PC_CellLayout{{70, 120}, {5, 20}, {20, 20}, {80, 0}};
        case 16: return PC_CellLayout{{55, 100}, {5, 10}, {45, 10}, {85, 55}};
        case 18: return PC_CellLayout{{70, 80}, {5, 50}, {5, 5}, {0, 0}};
        case 20: return PC_CellLayout{{55, 95}, {5, 5}, {30, 5}, {40, 0}};
        case 24: return PC_CellLayout{{55, 80}, {5, 25}, {15, 5}, {30, 0}};
        default: return std::nullopt;
    }
}

PC_CellSize PC_CellResizer::ComputeCellSize(int cards, float f) {
    const std::optional<PC_CellLayout> l = Layout(cards);
    // Six zeros are not needed here: the default members of PC_CellSize already are zero.
    if (!l) return {};
    return {l->cell.truncatedAt(f), l->spacingX.truncatedAt(f), l->spacingY.truncatedAt(f), l->offset.truncatedAt(f)};
}

}  // namespace mentis::games
