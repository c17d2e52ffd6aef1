/*
 * Looks up the grid's measures by card count and cuts them to whole numbers for one screen shape.
 * The braces of a row stand for cell, textY and panelY, in that order.
 */
#include "games/memory/FindTheNew/FN_CellResizer.h"

namespace mentis::games {

std::optional<FN_CellLayout> FN_CellResizer::Layout(int cards) {
    // GetColumnAmount and FN_EndScale switch over the same counts, so a new count needs an entry
    // there and in kCardCounts too.
    switch (cards) {
        case 2: return FN_CellLayout{{125, 140}, {145, 122}, {0, -21}};
        case 3: return FN_CellLayout{{85, 140}, {145, 180}, {0, -21}};
        case 4: return FN_CellLayout{{125, 160}, {145, 180}, {0, -21}};
        case 6: return FN_CellLayout{{125, 140}, {195, 193}, {0, -21}};
        case 8: return FN_CellLayout{{115, 100}, {216, 193}, {-12, -21}};
        case 12: return FN_CellLayout{{85, 100}, {188, 193}, {0, -21}};
        case 16: return FN_CellLayout{{65, 100}, {172, 193}, {0, -21}};
        case 18: return FN_CellLayout{{75, 75}, {212, 209}, {-17, -21}};
        case 20: return FN_CellLayout{{65, 90}, {191, 209}, {0, -21}};
        case 24: return FN_CellLayout{{65, 75}, {203, 209}, {0, -21}};
        default: return std::nullopt;
    }
}

FN_CellSize FN_CellResizer::ComputeCellSize(int cards, float f) {
    const std::optional<FN_CellLayout> l = Layout(cards);
    // An unlisted count gives zeros for all three measures.
    if (!l) return {};
    return {l->cell.truncatedAt(f), l->textY.truncatedAt(f), l->panelY.truncatedAt(f)};
}

}  // namespace mentis::games
