#pragma once
// Every game of the app, built or not, in menu order.
#include <span>
#include <string_view>

#include "games/GameDescriptor.h"

namespace mentis::games {

std::span<const GameDescriptor> GameList();
// The game whose scene name is `scene`, or null.
const GameDescriptor* FindGame(std::string_view scene);
// Hands the plain entries to the hub (menu, stand-ins, legacy grids, text checks read them there).
void InstallCatalog();

}  // namespace mentis::games
