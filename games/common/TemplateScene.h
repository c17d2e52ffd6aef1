#pragma once
// The scene every game shares: a canvas with the level selector (a scrolling grid of level
// buttons and the daily start panel), the game screen (header, board area, countdown and memorise
// displays, end panel), the tutorial screen, and the game's own fade. A game's scene builder
// creates its controller, calls BuildTemplateScene, then fills the board and the tutorial demo.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace mentis::games {

class GameController;

struct TemplateSceneOptions {
    // Columns of the level grid.
    int levelColumns = 4;
    engine::Color selectorBackground{0.16f, 0.2f, 0.36f, 1};
    engine::Color gameBackground{0.2f, 0.25f, 0.42f, 1};
    // Also build the level hub copy, so the scene opens on its own (--scene).
    bool withHub = true;
};

// The objects a game fills in; everything else is wired into the controller.
struct TemplateSceneParts {
    engine::GameObject* controllerObject = nullptr;  // carries the controller and its level loader
    engine::GameObject* canvas = nullptr;
    engine::GameObject* levelSelector = nullptr;
    engine::GameObject* game = nullptr;          // the Game screen; its clip player runs the end clips
    engine::GameObject* board = nullptr;         // the game's board area inside the Game screen
    engine::GameObject* endPanel = nullptr;      // shown by the win and lose clips
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* tutorialDemo = nullptr;  // the area for the game's tutorial demo
    engine::GameObject* dailyStart = nullptr;
    engine::GameObject* fade = nullptr;
};

// Seconds of the game's fade: the screen is covered (the change happens) at kGameFadeChangeTime
// and the overlay is off again at kGameFadeLength.
inline constexpr float kGameFadeChangeTime = 0.3f;
inline constexpr float kGameFadeLength = 0.6f;

// Call from the game's scene builder with the controller already added to its object (named
// prefix + "_GameManager" by convention). The clips "<prefix>_WinAnimationReset",
// "<prefix>_WinAnimation" and "<prefix>_LoseAnimation" on the Game screen show and hide the end
// panel; a game may add tracks to them.
TemplateSceneParts BuildTemplateScene(GameController& controller, const TemplateSceneOptions& options = {});

}  // namespace mentis::games
