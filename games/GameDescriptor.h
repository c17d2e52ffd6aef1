#pragma once
// One game as the app knows it: the hub's plain entry (name, prefix, category, keys, texts), and,
// once the game is built, its scene builder and its options at the template's variation points.
// A built game keeps its descriptor in its own folder; games/GameList.cpp lists all of them.
#include "core/catalog/GameEntry.h"
#include "games/common/GameController.h"
#include "games/common/TemplateOptions.h"

namespace mentis::games {

struct GameDescriptor {
    GameEntry entry;
    void (*build)() = nullptr;              // null: not built yet, the stand-in takes its name
    TemplateOptions (*options)() = nullptr;  // null for a game not built yet
};

// A game that is not built yet: the stand-in opens under its name.
constexpr GameDescriptor NotBuilt(std::string_view scene, std::string_view prefix, GameCategory category) {
    return {.entry = {.scene = scene, .prefix = prefix, .category = category}};
}

}  // namespace mentis::games
