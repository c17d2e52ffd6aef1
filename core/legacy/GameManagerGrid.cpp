// The hub's side of the older flat game grid.
#include "core/GameManager.h"
#include "core/legacy/GameButtonScripts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace mentis {
using engine::GameObject;
namespace Log = engine::Log;

// Splits a press into three cases: a placeholder does nothing, a cross-promotion button opens its
// address outside the app, and a game plays the sound and goes on to OpenGame.
void GameManager::PressGameButton(MemoryGames game, const std::string& crossPromoURL) {
    if (game == MemoryGames::ComingSoon) return;
    if (game == MemoryGames::CrossPromotion) {
        OpenOutsideLink(crossPromoURL, "cross-promotion");
        return;
    }
    PlayButtonSound();
    const std::string scene(GameName(game));
    // Only for a scene the engine has: with no game entered, there would be no leaving it to set
    // the keep-awake back. OpenGame is still called for a missing scene.
    if (engine::Engine::Get().HasScene(scene)) {
        // Play without the screen dimming; set back once the player leaves the game.
        engine::Application::sleepTimeoutNeverSleep(true);
        keepAwakeScene_ = scene;
    }
    OpenGame(game);
}

void GameManager::OpenGame(MemoryGames game) {
    const std::string scene(GameName(game));
    // Empty only for a value outside the list, such as 10. ComingSoon and CrossPromotion do have
    // names and would pass, so callers must sort them out first, as PressGameButton does.
    if (scene.empty()) {
        Log::error("Hub: game value " + std::to_string(static_cast<int>(game)) + " names no scene; nothing opened");
        return;
    }
    // Through the same fade as every other change, so a request late in a fade is not lost.
    CambiarEscena(scene);
}

void GameManager::ClearGamesContainer() {
    if (GameObject* container = gamesContainer_.get()) container->DestroyChildren();
}

void GameManager::PopulateGames() {
    // Clearing first lets the grid be filled again without doubled buttons.
    ClearGamesContainer();
    GameObject* container = gamesContainer_.get();
    GameObject* buttonTemplate = gameButtonTemplate_.get();
    if (!container) {
        Log::error("Hub: no game grid container; the grid stays empty");
        return;
    }
    if (!buttonTemplate) {
        Log::error("Hub: no game button template; the grid stays empty");
    } else {
        for (MemoryGames game : games_) {
            GameObject* button =
                GameObject::Instantiate(*buttonTemplate, container, std::string(GameName(game)) + "_Button");
            // The menu scene keeps its template inactive, so each copy is switched on here.
            button->SetActive(true);
            if (auto* script = button->GetComponent<GameButtonScript>())
                script->Initialize(game);
            else
                Log::error("Hub: the game button template carries no game button");
        }
    }
    // One cross-promotion button is added after the games, however many entries the list has. This
    // part also runs when the game template is missing.
    if (cressPromoButtons_.empty()) return;
    if (GameObject* promoTemplate = crossPromoButtonTemplate_.get()) {
        GameObject::Instantiate(*promoTemplate, container, "CrossPromo_Button")->SetActive(true);
    } else {
        Log::error("Hub: no cross-promotion button template; the grid has no cross-promotion button");
    }
}

// Moves the whole grid sideways to x = 1000 and keeps its height. The buttons are neither
// destroyed nor deactivated, so they need no refilling afterwards.
void GameManager::KeepButtonsOutOfScreen() {
    GameObject* container = gamesContainer_.get();
    if (!container) return;
    const engine::Vec2 at = container->transform().anchoredPosition();
    container->transform().setAnchoredPosition({1000, at.y});
}

}  // namespace mentis
