#pragma once
// The five category cards of the menu, in menu order; their games come from the catalogue.
#include <span>
#include <string_view>

#include "core/catalog/GameEntry.h"

namespace mentis::menu {

struct MenuCategory {
    GameCategory category;
    std::string_view analyticsName;  // "Memoria", ...: the random-game icon's name and the icons' area
    std::string_view titleKey;       // text code of the card's title
    std::string_view artName;        // file name of its pictures ("memory")
};

// Memory, reasoning, attention, visuospatial, coordination.
std::span<const MenuCategory> Categories();

}  // namespace mentis::menu
