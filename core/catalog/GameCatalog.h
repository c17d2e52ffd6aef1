#pragma once
// The list of every game, as the games handed it over at start-up, in menu order (category by
// category, each in the order of the hub's category lists).
#include <span>
#include <string_view>
#include <vector>

#include "core/catalog/GameEntry.h"

namespace mentis::catalog {

// Replaces the list; the entries must outlive every use (the games keep them as constants).
void Install(std::span<const GameEntry> games);
// Every game; empty (and reported once) before Install.
std::span<const GameEntry> Games();
// The games of one category, in list order.
std::vector<const GameEntry*> GamesOf(GameCategory category);
// The game whose scene name is `scene`, or null.
const GameEntry* Find(std::string_view scene);

}  // namespace mentis::catalog
