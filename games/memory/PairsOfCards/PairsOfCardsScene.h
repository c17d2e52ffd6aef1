#pragma once
// The scene "PairsOfCards": the shared game scene with the card board, the board-result banner,
// the card template and the tutorial demo.

namespace mentis::games {

void BuildPairsOfCardsScene();

}  // namespace mentis::games
