#pragma once
// FindTheNew as the app lists it.
#include <string_view>

#include "games/GameDescriptor.h"
#include "games/memory/FindTheNew/FindTheNewScene.h"

namespace mentis::games {

// The instructions above its grid; the memorise one is shared by the memory games.
inline constexpr std::string_view kFN_TextKeys[] = {"TC_memorize", "FN_tapnew"};

TemplateOptions FindTheNewOptions();

inline constexpr GameDescriptor kFindTheNewGame{
    .entry = {.scene = "FindTheNew", .prefix = "FN", .category = GameCategory::Memory, .textKeys = kFN_TextKeys},
    .build = BuildFindTheNewScene,
    .options = FindTheNewOptions,
};

}  // namespace mentis::games
