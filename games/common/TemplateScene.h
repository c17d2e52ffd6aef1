#pragma once
// The scene every game shares: a canvas with the level selector (a scrolling grid of level
// buttons and the daily start panel), the game screen (header, board area, countdown and memorise
// displays, end panel), the tutorial screen, and the game's own fade. A game's scene builder
// creates its controller, calls BuildTemplateScene, then fills the board and the tutorial demo.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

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

// The Game screen's header: the way back to the selector, the level label, the daily skip and the
// tutorial buttons, the level timer bar.
struct TemplateHeader {
    engine::GameObject* root = nullptr;
    engine::GameObject* selectorButton = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::GameObject* skipButton = nullptr;
    engine::GameObject* tutorialButton = nullptr;
    engine::GameObject* timer = nullptr;
};

// The end panel the win and lose clips show: a dim over the board, the panel with the score, the
// end text and the final time, and the row of buttons.
struct TemplateEndPanel {
    engine::GameObject* root = nullptr;
    engine::GameObject* dim = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Label* score = nullptr;
    engine::Label* text = nullptr;
    engine::Label* time = nullptr;
    engine::GameObject* buttons = nullptr;
    engine::GameObject* levelsButton = nullptr;
    engine::GameObject* restartButton = nullptr;
    engine::GameObject* nextButton = nullptr;
    engine::GameObject* nextDailyButton = nullptr;
};

// The objects a game fills in or adjusts, so that none is looked up by name; everything is also
// wired into the controller.
struct TemplateSceneParts {
    engine::GameObject* controllerObject = nullptr;  // carries the controller and its level loader
    engine::GameObject* camera = nullptr;            // the main camera; it follows the window
    engine::GameObject* canvas = nullptr;
    engine::GameObject* levelSelector = nullptr;
    engine::GameObject* game = nullptr;          // the Game screen; its clip player runs the end clips
    TemplateHeader header;
    engine::GameObject* board = nullptr;         // the game's board area inside the Game screen
    TemplateEndPanel endPanel;
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* tutorialDemo = nullptr;  // the area for the game's tutorial demo
    engine::GameObject* dailyStart = nullptr;
    engine::GameObject* fade = nullptr;
};

// The path of `object` below `ancestor` ("Board/Panel"), as clip curves address it; empty when
// `object` does not lie below `ancestor`.
std::string PathBelow(const engine::GameObject* ancestor, const engine::GameObject* object);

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
