#pragma once
// The five categories of the menu and their games, in menu order: what a category card needs
// before any hub object exists (scene registration, scene building).
#include <array>
#include <span>
#include <string_view>

namespace mentis::menu {

struct CatalogGame {
    std::string_view scene;        // scene name, also the text code of the game's name
    std::string_view levelPrefix;  // prefix of its level records
};

struct CatalogCategory {
    std::string_view analyticsName;  // "Memoria", ...: the random-game icon's name and the icons' area
    std::string_view titleKey;       // text code of the card's title
    std::string_view artName;        // file name of its pictures ("memory")
    std::span<const CatalogGame> games;  // in the order of the hub's category lists
};

// Memory, reasoning, attention, visuospatial, coordination.
std::span<const CatalogCategory> Categories();
// Every game scene name, category by category.
std::array<std::string_view, 33> AllGameScenes();
// The category whose analyticsName is `name`, or null.
const CatalogCategory* CategoryByName(std::string_view name);

}  // namespace mentis::menu
