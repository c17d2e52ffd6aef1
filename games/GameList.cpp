/*
 * Holds the compile-time table of games and serves it in three ways: whole as a span, one game by
 * scene name, and as plain entries handed to the catalog. The table is the single source, so a
 * game added or moved there changes all three. Its order is the order callers see, both in the
 * span and in the installed entries.
 */
#include "games/GameList.h"

#include <vector>

#include "core/catalog/GameCatalog.h"
#include "games/memory/FindTheNew/FindTheNewGame.h"
#include "games/memory/PairsOfCards/PairsOfCardsGame.h"

namespace mentis::games {
namespace {

using enum GameCategory;

// These keys are written out in full because their spelling follows no common pattern: this one
// has "lvl5_launched", those below have "Level1Launched" and a "PP_" before the game's prefix.
// None can be built from the prefix alone.
constexpr std::string_view kSymmetryFirstRunKeys[] = {"SY_lvl5_launched"};
constexpr std::string_view kIzquierdaDerechaFirstRunKeys[] = {
    "PP_LR_Level1Launched", "PP_LR_Level4Launched",  "PP_LR_Level9Launched",
    "PP_LR_Level14Launched", "PP_LR_Level20Launched", "PP_LR_Level25Launched"};

// Category by category, each in the order of the hub's category lists. A game that is built
// replaces its NotBuilt line with the descriptor from its own folder.
constexpr GameDescriptor kGames[] = {
    NotBuilt("TapColors", "TC", Memory),
    NotBuilt("ShoppingList", "SL", Memory),
    NotBuilt("RiskyRoad", "RR", Memory),
    kPairsOfCardsGame,
    kFindTheNewGame,
    NotBuilt("FacesAndNames", "FC", Memory),
    NotBuilt("CookingPizza", "CP", Memory),
    NotBuilt("ShiningCells", "SC", Memory),

    {.entry = {.scene = "FillTheLine", .prefix = "FL", .category = Reasoning, .launchedKey = "FLlaunched"}},
    NotBuilt("LondonTower", "LT", Reasoning),
    NotBuilt("MasterMind", "MM", Reasoning),
    NotBuilt("RushHour", "RH", Reasoning),
    NotBuilt("Sudoku", "SK", Reasoning),
    NotBuilt("Sumon", "SU", Reasoning),

    NotBuilt("CorrectSide", "CS", Attention),
    NotBuilt("Differences", "DF", Attention),
    NotBuilt("FindTheIntruder", "FI", Attention),
    NotBuilt("HiddenObjects", "HO", Attention),
    NotBuilt("Puzzles", "PZ", Attention),
    NotBuilt("WordsAndColors", "WC", Attention),
    NotBuilt("WordSearch", "WS", Attention),

    NotBuilt("Proportion", "PR", Visuospatial),
    NotBuilt("StopBall", "SB", Visuospatial),
    NotBuilt("Shapeline", "SH", Visuospatial),
    {.entry = {.scene = "Symmetry", .prefix = "SY", .category = Visuospatial,
               .moreFirstRunKeys = kSymmetryFirstRunKeys}},
    NotBuilt("TetrisTangram", "TT", Visuospatial),
    NotBuilt("Figures", "FG", Visuospatial),

    NotBuilt("CambioCarril", "CL", Coordination),
    NotBuilt("CortaFruta", "CF", Coordination),
    NotBuilt("DosPuntos", "TP", Coordination),
    NotBuilt("FuegoPeligroso", "FR", Coordination),
    {.entry = {.scene = "IzquierdaDerecha", .prefix = "LR", .category = Coordination,
               .moreFirstRunKeys = kIzquierdaDerechaFirstRunKeys}},
    NotBuilt("Laberinto", "LB", Coordination),
};

}  // namespace

// The span points at constant data with static lifetime, so callers may keep it, and the addresses
// of its elements, for the whole run.
std::span<const GameDescriptor> GameList() { return kGames; }

// Compares the scene name exactly, case included, and returns the first match in table order. A
// game that is not built is found too: "Sudoku" gives a descriptor whose build and options are
// null, so test those before calling them.
const GameDescriptor* FindGame(std::string_view scene) {
    for (const GameDescriptor& g : kGames)
        if (g.entry.scene == scene) return &g;
    return nullptr;
}

// The list is filled on the first call only, and later calls install the same vector again. Being
// static, it outlives the call, so its entries stay valid for whatever reads them later.
void InstallCatalog() {
    static const std::vector<GameEntry> entries = [] {
        std::vector<GameEntry> out;
        // Only the entry is copied; the build and options pointers stay behind in the table and
        // are reached through FindGame or GameList.
        for (const GameDescriptor& g : kGames) out.push_back(g.entry);
        return out;
    }();
    catalog::Install(entries);
}

}  // namespace mentis::games
