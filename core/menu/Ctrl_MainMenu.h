#pragma once
// Controller of the "MainMenu" scene: card order, music, the daily tick, the exit prompt on the back
// key and the settings panel.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace mentis {

class Ctrl_MainMenu : public engine::Behaviour<Ctrl_MainMenu> {
public:
    static inline Ctrl_MainMenu* Instance = nullptr;
    static constexpr float kReseedDelay = 3.f;

    engine::Ref<engine::GameObject> goSettings;
    engine::Ref<engine::GameObject> goExitPrompt;
    engine::Ref<engine::GameObject> checkDailyButton;
    engine::Ref<engine::GameObject> areas;  // the category cards, in display order
    bool settingsOpened = false;

    void RandomAreas();
    void CheckDailyButton();
    engine::Routine ResetRandomSeed();
    void ShowExitPrompt(bool show);
    void ExitPrompt_YES();
    void ExitPrompt_NO() { ShowExitPrompt(false); }
    void MostrarSettings(bool mostrar);
    void ClickDaily();

    // "daily_" + local year_month_day, without leading zeros.
    static std::string TodayDailyKey();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The frame on which the settings panel was last closed: a back key that closed the panel has
    // been used and must not also open the exit prompt, whichever of the two reads it first.
    long settingsClosedFrame_ = -1;
};

// Small scroll helpers of the menu scene.
class Ctrl_AreaMenu : public engine::Behaviour<Ctrl_AreaMenu> {
public:
    engine::Ref<engine::ScrollRect> scrollJuegos;

protected:
    void Start() override;
};

// Slides the card list in from below the top when the menu opens.
class Ctrl_AreanAnim : public engine::Behaviour<Ctrl_AreanAnim> {
public:
    static constexpr float kStartPosition = 0.7f;
    static constexpr float kDuration = 1.f;
    engine::Ref<engine::ScrollRect> _scrollRect;
    // Animation event: the object's animator has done its part.
    void DisableAnim();
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Start() override;
};

// Kept for scenes that still carry them; they do nothing.
class Ctrl_AreaFlechas : public engine::Behaviour<Ctrl_AreaFlechas> {
public:
    engine::Ref<engine::ScrollRect> scroll;
    void ScrollCambiado() {}
};
class Ctrl_Menu : public engine::Behaviour<Ctrl_Menu> {};

}  // namespace mentis
