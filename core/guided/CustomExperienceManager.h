#pragma once
// Shows the guided test's screens over the main menu, starts its three games, reports its progress
// to analytics and attribution, and removes itself (with its screens) once the test is over. It
// lives in "MainMenu": each guided game returns there, and the next screen appears on the menu's
// next start.
#include <array>
#include <string>
#include <vector>

#include "core/guided/CustomExperienceState.h"
#include "engine/core/Component.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace engine

namespace mentis::CustomExperience {

class CustomExperienceManager : public engine::Behaviour<CustomExperienceManager>,
                                public engine::LiveInstances<CustomExperienceManager> {
public:
    struct ScreenState {
        engine::Ref<engine::GameObject> Screen;  // carries a CanvasGroup
        CustomExperienceState State = CustomExperienceState::Welcome;
    };

    static constexpr const char* PP_GDPR = "GDPR_SHOWN";
    static constexpr const char* FIREBASE_INITIAL_TEST_STARTED_EVENT = "initial_test_started";
    static constexpr const char* FIREBASE_INITIAL_TEST_PROCESS_EVENT = "initial_test_process";
    static constexpr const char* FIREBASE_TEST_GAME_COMPLETED_PARAM = "test_game_completed";
    static constexpr const char* FIREBASE_INITIAL_TEST_COMPLETED_EVENT = "initial_test_completed";
    static constexpr const char* FIREBASE_TEST_TIME_PARAM = "test_time";
    static constexpr const char* FIREBASE_INITIAL_TEST_SKIP_EVENT = "initial_test_skip";
    static constexpr const char* FIREBASE_LAST_GAME_COMPLETED_PARAM = "last_game_completed";
    // Analytics names only; the scenes come from _gameSceneNames.
    static constexpr const char* GAME_1_NAME = "PairsOfCards";
    static constexpr const char* GAME_2_NAME = "RushHour";
    static constexpr const char* GAME_3_NAME = "CutTheFruit";

    engine::Ref<engine::Image> _bgImage;
    engine::Ref<engine::CanvasGroup> _skipCanvasGroup;
    float _screenFadeDuration = 0.6f;
    float _customizingScreenDuration = 4.f;
    std::vector<ScreenState> _screens;
    std::array<std::string, 3> _gameSceneNames;
    bool _fadingOut = false;

    // Continue buttons. One tap moves one screen on: taps while a screen change is running are
    // ignored.
    void GoToNextScreen();
    // Play buttons; gameNumber 1 to 3, clamped.
    void StartGame(int gameNumber);
    void SkipCustomExperience();

    // What the skip event reports as the last game played in `state`.
    static const char* LastGameCompleted(CustomExperienceState state);
    // The scene index StartGame uses for gameNumber.
    static int GameIndex(int gameNumber);

    // True until the notice has been accepted and the first screen is up.
    bool waitingForNotice() const { return !initialized_; }
    // True from a continue tap until the next screen has faded in.
    bool changingScreen() const { return changingScreen_; }

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Routine WaitForGDPR();
    void Initialize();
    void SwitchToState(CustomExperienceState newState);
    void SendFirebaseEvents(CustomExperienceState newState);
    void FadeToNextScreen();
    void CheckIfCustomizing();
    engine::Routine FadeOutAndDestroyRoutine(CustomExperienceState stateToFade, float delay);
    engine::CanvasGroup* GroupOf(CustomExperienceState state) const;
    void ShowContent(bool show);
    void RemoveManager();

    // Read on creation, before the notice of the same scene can mark itself done on its start:
    // a new install outside Europe must not count as one used before the test existed.
    bool noticeDoneOnCreation_ = false;
    bool stateStoredOnCreation_ = false;
    bool initialized_ = false;
    bool changingScreen_ = false;
    // Which of the two routines is under way; routines stop when the object is switched off, so
    // switching it on again resumes the one that was cut.
    bool waitingRoutine_ = false;
    bool closingRoutine_ = false;
    CustomExperienceState closingState_ = CustomExperienceState::Welcome;
};

}  // namespace mentis::CustomExperience
