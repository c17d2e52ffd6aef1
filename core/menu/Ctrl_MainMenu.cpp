/*
 * Runs the main menu. Start publishes the instance, shuffles the cards, starts the music, sets the
 * daily tick and launches the delayed reseed of the shared random generator. From then on Update
 * turns a back key into the exit prompt, unless the settings panel is open or was closed on the
 * same frame. The small scroll components at the end set where their lists stand when the scene
 * opens.
 */
#include "core/menu/Ctrl_MainMenu.h"

#include "core/AudioManager.h"
#include "core/BackKey.h"
#include "core/GameManager.h"
#include "core/daily/DailyRun.h"
#include "core/menu/MenuShuffle.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/ScrollRect.h"

namespace mentis {
using engine::GameObject;
namespace Log = engine::Log;

void Ctrl_MainMenu::Start() {
    Instance = this;
    RandomAreas();
    GameManager* gm = GameManager::Instance;
    if (gm)
        if (GameObject* fade = gm->goFade.get()) fade->SetActive(true);
    if (gm && AudioManager::Instance) AudioManager::Instance->PlayMusic(gm->bgMusicClip_, 1);
    CheckDailyButton();
    StartRoutine(ResetRandomSeed());
}

void Ctrl_MainMenu::OnDestroy() {
    // Clears the pointer only while it is still this object, so a menu that has started in the
    // meantime keeps its own entry.
    if (Instance == this) Instance = nullptr;
}

void Ctrl_MainMenu::RandomAreas() {
    const GameManager* gm = GameManager::Instance;
    GameObject* cards = areas.get();
    if (!gm || !gm->randomOrder || !cards) return;
    menu::ShuffleChildren(*cards, engine::Random::Global(),
                          engine::Prefs::Global().GetInt(GameManager::PP_GAME_ORDER, 0), menu::KeepInPlace::First);
}

std::string Ctrl_MainMenu::TodayDailyKey() {
    const engine::LocalDateTime now = engine::Clock::localNow();
    return "daily_" + std::to_string(now.year) + "_" + std::to_string(now.month) + "_" + std::to_string(now.day);
}

void Ctrl_MainMenu::CheckDailyButton() {
    // A missing record reads as 0 and hides the tick. Any value other than 0 or 1 leaves the tick
    // as it is.
    const int done = engine::Prefs::Global().GetInt(TodayDailyKey(), 0);
    Log::info("DAILY: " + std::to_string(done));
    GameObject* tick = checkDailyButton.get();
    if (!tick) return;
    if (done == 1) tick->SetActive(true);
    else if (done == 0) tick->SetActive(false);
}

engine::Routine Ctrl_MainMenu::ResetRandomSeed() {
    co_await engine::wait(kReseedDelay);
    // Later draws (random games, the daily run) must not repeat the seeded menu order.
    engine::Random::Global().InitState(engine::Clock::localNow().millisecond);
}

void Ctrl_MainMenu::Update() {
    if (!SceneBackKeyDown()) return;
    if (settingsOpened || settingsClosedFrame_ == engine::Time::frameCount()) return;
    ShowExitPrompt(true);
}

void Ctrl_MainMenu::ShowExitPrompt(bool show) {
    if (GameObject* prompt = goExitPrompt.get()) prompt->SetActive(show);
}

void Ctrl_MainMenu::ExitPrompt_YES() { engine::Application::Quit(); }

void Ctrl_MainMenu::MostrarSettings(bool mostrar) {
    if (GameObject* panel = goSettings.get()) panel->SetActive(mostrar);
    // Only a change from open to closed stamps the frame. Hiding a panel that was already closed
    // must not swallow a back key pressed on this frame.
    if (settingsOpened && !mostrar) settingsClosedFrame_ = engine::Time::frameCount();
    settingsOpened = mostrar;
}

void Ctrl_MainMenu::ClickDaily() {
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        Log::error("Menu: no hub object; the daily challenge is not opened");
        return;
    }
    daily::ClickDailyChallenge(*gm);
}

// --- scroll helpers ---

void Ctrl_AreaMenu::Start() {
    if (engine::ScrollRect* s = scrollJuegos.get()) s->setNormalizedPosition({0, 0});
}

void Ctrl_AreanAnim::Start() {
    engine::ScrollRect* s = _scrollRect.get();
    if (!s) return;
    // The jump to 0.7 comes first so that the tween has a way to go up to 1. The horizontal
    // position is read at this point and reused as the target, which keeps the slide vertical.
    s->setVerticalNormalizedPosition(kStartPosition);
    engine::Tween::Scroll(s, {s->horizontalNormalizedPosition(), 1.f}, kDuration).ease(engine::Ease::OutCubic);
}

void Ctrl_AreanAnim::DisableAnim() {
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->setEnabled(false);
}

bool Ctrl_AreanAnim::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "DisableAnim") {
        DisableAnim();
        return true;
    }
    // Other message names go on to the base class, so whatever it handles still works.
    return Behaviour::HandleMessage(name, arg);
}

}  // namespace mentis
