/*
 * Holds a view of the installed game list and answers lookups with pointers into it, so those
 * pointers are valid just as long as the caller's array.
 */
#include "core/catalog/GameCatalog.h"

#include "engine/core/Log.h"

namespace mentis::catalog {
namespace {
std::span<const GameEntry> gGames;
bool gReported = false;
}  // namespace

void Install(std::span<const GameEntry> games) { gGames = games; }

std::span<const GameEntry> Games() {
    if (gGames.empty() && !gReported) {
        // The flag is never reset, so a later empty Install is not reported again.
        gReported = true;
        engine::Log::error("Catalogue: no games were handed to the hub; menus and stand-ins stay empty");
    }
    return gGames;
}

std::vector<const GameEntry*> GamesOf(GameCategory category) {
    std::vector<const GameEntry*> out;
    for (const GameEntry& g : Games())
        if (g.category == category) out.push_back(&g);
    return out;
}

const GameEntry* Find(std::string_view scene) {
    for (const GameEntry& g : Games())
        if (g.scene == scene) return &g;
    return nullptr;
}

}  // namespace mentis::catalog
