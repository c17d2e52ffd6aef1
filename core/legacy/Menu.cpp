/*
 * Hands the older grid's settings panel and games container to the hub when the scene starts, then
 * passes button presses on to it. Each press looks the hub up again and does nothing when there is
 * none.
 */
#include "core/legacy/Menu.h"

#include "core/GameManager.h"
#include "core/daily/DailyRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mentis {

void Menu::Start() {
    if (engine::GameObject* android = androidButtons_.get()) android->SetActive(true);
    if (engine::GameObject* ios = iOSButtons_.get()) ios->SetActive(false);
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        engine::Log::error("Legacy menu: no hub object; its buttons do nothing");
        return;
    }
    // The hub gets what these references resolve to now, so both must be assigned before Start.
    gm->Settings = Settings.get();
    gm->gamesContainer_ = gamesContainer_.get();
}

void Menu::PressRateButton() {
    if (GameManager* gm = GameManager::Instance) gm->PressRateButton();
}

void Menu::PressMoreGamesButton() {
    if (GameManager* gm = GameManager::Instance) gm->PressMoreGamesButton();
}

void Menu::PressSettingsButton() {
    if (GameManager* gm = GameManager::Instance) gm->PressSettingsButton();
}

void Menu::PressDaily() {
    if (GameManager* gm = GameManager::Instance) daily::ClickDailyChallenge(*gm);
}

}  // namespace mentis
