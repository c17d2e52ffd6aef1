/*
 * Holds a fixed table of five categories and 33 games that can be read without any hub object.
 * Each category row refers to its own game array through a span, so the order written in the
 * arrays is the order callers get. The tables have static storage, so the returned spans, views
 * and pointers stay valid for the whole run.
 */
#include "core/menu/GameCatalog.h"

namespace mentis::menu {
namespace {

constexpr CatalogGame kMemory[] = {
    {"TapColors", "TC_level_"},    {"ShoppingList", "SL_level_"},  {"RiskyRoad", "RR_level_"},
    {"PairsOfCards", "PC_level_"}, {"FindTheNew", "FN_level_"},    {"FacesAndNames", "FC_level_"},
    {"CookingPizza", "CP_level_"}, {"ShiningCells", "SC_level_"},
};
constexpr CatalogGame kReasoning[] = {
    {"FillTheLine", "FL_level_"}, {"LondonTower", "LT_level_"}, {"MasterMind", "MM_level_"},
    {"RushHour", "RH_level_"},    {"Sudoku", "SK_level_"},      {"Sumon", "SU_level_"},
};
constexpr CatalogGame kAttention[] = {
    {"CorrectSide", "CS_level_"}, {"Differences", "DF_level_"},    {"FindTheIntruder", "FI_level_"},
    {"HiddenObjects", "HO_level_"}, {"Puzzles", "PZ_level_"},      {"WordsAndColors", "WC_level_"},
    {"WordSearch", "WS_level_"},
};
constexpr CatalogGame kVisuospatial[] = {
    {"Proportion", "PR_level_"}, {"StopBall", "SB_level_"},      {"Shapeline", "SH_level_"},
    {"Symmetry", "SY_level_"},   {"TetrisTangram", "TT_level_"}, {"Figures", "FG_level_"},
};
constexpr CatalogGame kCoordination[] = {
    {"CambioCarril", "CL_level_"},   {"CortaFruta", "CF_level_"},       {"DosPuntos", "TP_level_"},
    {"FuegoPeligroso", "FR_level_"}, {"IzquierdaDerecha", "LR_level_"}, {"Laberinto", "LB_level_"},
};

constexpr CatalogCategory kCategories[] = {
    {"Memoria", "category_memory", "memory", kMemory},
    {"Razonamiento", "category_reasoning", "reasoning", kReasoning},
    {"Atencion", "category_attention", "attention", kAttention},
    {"Visuoespacial", "category_visuospatial", "visuospatial", kVisuospatial},
    {"Coordinacion", "category_coordination", "coordination", kCoordination},
};

}  // namespace

std::span<const CatalogCategory> Categories() { return kCategories; }

// The size is the sum of the five arrays, 8 + 6 + 7 + 6 + 6. The loop writes without a bounds
// check, so a game added above needs a larger size here and in the header, and a removed one would
// leave an empty name at the end.
std::array<std::string_view, 33> AllGameScenes() {
    std::array<std::string_view, 33> out{};
    std::size_t i = 0;
    for (const auto& c : kCategories)
        for (const auto& g : c.games) out[i++] = g.scene;
    return out;
}

const CatalogCategory* CategoryByName(std::string_view name) {
    // The match is exact: "Memoria" finds the first row, while "memory" gives null.
    for (const auto& c : kCategories)
        if (c.analyticsName == name) return &c;
    return nullptr;
}

}  // namespace mentis::menu
