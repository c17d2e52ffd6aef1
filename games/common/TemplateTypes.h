#pragma once
// The enumerations every game shares. Each game names them under its own prefix
// (`using PC_Layer = XX_Layer;`); the values are the same in all games.
#include <string_view>

#include "games/common/LevelButton.h"
#include "games/common/ProgressRecord.h"

namespace mentis::games {

// The screen that has the input.
enum class XX_Layer : int { LevelSelector = 0, Tutorial = 1, Game = 2 };

// What the game's fade does when it covers the screen. OpenTutorial and CloseTutorial are declared
// for completeness; the tutorial opens and closes without a fade.
enum class XX_Action : int {
    OpenLevel = 0,
    CloseLevel = 1,
    RestartLevel = 2,
    NextLevel = 3,
    OpenTutorial = 4,
    CloseTutorial = 5,
};

// Locked 0, Unlocked 1: the status half of a level's stored progress record.
using XX_LevelStatus = LevelStatus;

std::string_view LayerName(XX_Layer layer);
std::string_view ActionName(XX_Action action);

}  // namespace mentis::games
