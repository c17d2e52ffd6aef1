/*
 * Turns the values of the three game lists into names, with one table per list and a shared lookup
 * that checks the range.
 */
#include "core/legacy/LegacyGames.h"

#include <array>

namespace mentis {
namespace {
// The signed cast catches negative values too: with ten names, 9 gives the last one, while 10 and
// -1 give an empty view.
template <std::size_t N, class E>
std::string_view NameIn(const std::array<std::string_view, N>& names, E game) {
    const int i = static_cast<int>(game);
    return i >= 0 && i < static_cast<int>(N) ? names[i] : std::string_view{};
}
}  // namespace

std::string_view GameName(MemoryGames game) {
    // The order must follow the enum's numbers. The names also serve as scene and icon names, so a
    // changed entry changes what a button opens and shows.
    static constexpr std::array<std::string_view, 10> kNames = {
        "PairsOfCards", "TapColors",     "ShiningCells", "RiskyRoad",  "CookingPizza",
        "FindTheNew",   "FacesAndNames", "ShoppingList", "ComingSoon", "CrossPromotion"};
    return NameIn(kNames, game);
}

std::string_view GameName(AttentionCategoryGames game) {
    static constexpr std::array<std::string_view, 10> kNames = {
        "WordSearch",    "Differences",    "CorrectSide", "FindTheIntruder", "Labyrinths",
        "HiddenObjects", "WordsAndColors", "Puzzles",     "ComingSoon",      "CrossPromotion"};
    return NameIn(kNames, game);
}

std::string_view GameName(CoordinationGames game) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "CortaFruta", "IzquierdaDerecha", "CambioCarril", "FuegoPeligroso",
        "DosPuntos",  "Laberinto",        "ComingSoon",   "CrossPromotion"};
    return NameIn(kNames, game);
}

}  // namespace mentis
