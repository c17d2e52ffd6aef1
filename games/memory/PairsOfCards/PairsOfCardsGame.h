#pragma once
// PairsOfCards as the app lists it.
#include <string_view>

#include "games/GameDescriptor.h"
#include "games/memory/PairsOfCards/PairsOfCardsScene.h"

namespace mentis::games {

// The tutorial's instruction.
inline constexpr std::string_view kPC_TextKeys[] = {"PC_tutorial"};

TemplateOptions PairsOfCardsOptions();

inline constexpr GameDescriptor kPairsOfCardsGame{
    .entry = {.scene = "PairsOfCards", .prefix = "PC", .category = GameCategory::Memory, .textKeys = kPC_TextKeys},
    .build = BuildPairsOfCardsScene,
    .options = PairsOfCardsOptions,
};

}  // namespace mentis::games
