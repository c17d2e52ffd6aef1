#pragma once
// The game lists of the older flat game grid. The names of real games equal their scene names;
// the last two of each list stand for a placeholder and a cross-promotion button.
#include <string_view>

namespace mentis {

enum class MemoryGames : int {
    PairsOfCards = 0, TapColors = 1, ShiningCells = 2, RiskyRoad = 3, CookingPizza = 4,
    FindTheNew = 5, FacesAndNames = 6, ShoppingList = 7, ComingSoon = 8, CrossPromotion = 9,
};

enum class AttentionCategoryGames : int {
    WordSearch = 0, Differences = 1, CorrectSide = 2, FindTheIntruder = 3,
    Labyrinths = 4,  // has no game
    HiddenObjects = 5, WordsAndColors = 6, Puzzles = 7, ComingSoon = 8, CrossPromotion = 9,
};

enum class CoordinationGames : int {
    CortaFruta = 0, IzquierdaDerecha = 1, CambioCarril = 2, FuegoPeligroso = 3, DosPuntos = 4,
    Laberinto = 5, ComingSoon = 6, CrossPromotion = 7,
};

// The enumeration name ("TapColors"); empty for a value outside the list.
std::string_view GameName(MemoryGames game);
std::string_view GameName(AttentionCategoryGames game);
std::string_view GameName(CoordinationGames game);

}  // namespace mentis
