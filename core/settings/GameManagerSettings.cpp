// The hub's side of the older settings panel.
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mentis {

void GameManager::PressSettingsButton() {
    if (inSettings_) return;
    PlayButtonSound();
    OpenSettings();
}

void GameManager::OpenSettings() {
    if (inSettings_) return;
    engine::GameObject* panel = Settings.get();
    if (!panel) {
        // Marking it open without a panel would leave nothing to close it.
        engine::Log::error("Hub: this scene has no settings panel; nothing opened");
        return;
    }
    inSettings_ = true;
    panel->SetActive(true);
}

void GameManager::CloseSettings() {
    if (!inSettings_) return;
    PlayButtonSound();
    if (engine::GameObject* panel = Settings.get()) panel->SetActive(false);
    inSettings_ = false;
}

}  // namespace mentis
