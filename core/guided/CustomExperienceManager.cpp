/*
 * Drives the guided test as a sequence of states kept in CustomExperienceStatic, so a new manager
 * can carry on where the last one stopped. Start either ends the test at once or waits for the
 * notice, after which Initialize shows the saved state's screen. A continue tap crossfades to the
 * next state, while reaching Customizing or skipping starts the closing routine, which saves
 * Finished and destroys the object. The flags initialized_, changingScreen_ and _fadingOut decide
 * which taps count, and LateUpdate repairs a screen whose fade was cut.
 */
#include "core/guided/CustomExperienceManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/guided/CustomExperienceStatic.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/FirebaseManager.h"

namespace mentis::CustomExperience {
using engine::CanvasGroup;
using engine::GameObject;
using engine::Tween;
using State = CustomExperienceState;

namespace {

// Delay before the incoming screen starts to fade in.
constexpr float kIncomingScreenDelay = 0.2f;
constexpr float kPollInterval = 0.1f;
constexpr float kSkipHideDuration = 0.3f;
constexpr float kClosingScreenFade = 0.7f;
constexpr float kClosingSkipFade = 0.6f;
constexpr float kClosingBackgroundFade = 0.6f;
constexpr float kClosingBackgroundDelay = 0.75f;
// Must outlast the slowest closing fade: the background ends at 0.75 + 0.6 = 1.35 s, just before
// the object is destroyed at 1.4 s.
constexpr float kClosingWait = 1.4f;

// A key that was never written reads as 0, which means not accepted yet.
bool NoticeDone() { return engine::Prefs::Global().GetInt(CustomExperienceManager::PP_GDPR, 0) != 0; }

}  // namespace

// A state names the game still to be played, so the last one completed is the game before it: in
// Game2 that is the first game.
const char* CustomExperienceManager::LastGameCompleted(State state) {
    switch (state) {
        case State::WellDone: return GAME_3_NAME;
        case State::Game3: return GAME_2_NAME;
        case State::Game2: return GAME_1_NAME;
        default: return "None";
    }
}

// Keeps the index inside the three scene names: 0 gives 0, 2 gives 1 and 7 gives 2.
int CustomExperienceManager::GameIndex(int gameNumber) { return std::clamp(gameNumber - 1, 0, 2); }

void CustomExperienceManager::Awake() {
    noticeDoneOnCreation_ = NoticeDone();
    stateStoredOnCreation_ = CustomExperienceStatic::HasStoredState();
}

void CustomExperienceManager::Start() {
    // Nothing may show before the notice is accepted; Initialize switches the content back on.
    ShowContent(false);
    if (noticeDoneOnCreation_ && !stateStoredOnCreation_) {
        // An install that accepted the notice before the test existed: never shown.
        CustomExperienceStatic::SaveCurrentState(State::Finished);
        RemoveManager();
        return;
    }
    StartRoutine(WaitForGDPR());
}

engine::Routine CustomExperienceManager::WaitForGDPR() {
    // Raised only while polling, so OnEnable can tell a wait that was cut from one that ended.
    waitingRoutine_ = true;
    while (!NoticeDone()) co_await engine::wait(kPollInterval);
    waitingRoutine_ = false;
    Initialize();
    // Initialize may have removed the manager instead of opening it, hence the first check. Only
    // Welcome fades in here; a later state, met on coming back from a game, appears at once.
    if (initialized_ && CustomExperienceStatic::GetCurrentExperienceState() == State::Welcome) {
        if (CanvasGroup* group = GroupOf(State::Welcome)) {
            group->setAlpha(0);
            Tween::Fade(group, 1, _screenFadeDuration);
        }
    }
}

void CustomExperienceManager::Initialize() {
    // Finished counts only when it was really stored; otherwise the test opens at the state that
    // is read back.
    if (CustomExperienceStatic::HasStoredState() &&
        CustomExperienceStatic::GetCurrentExperienceState() == State::Finished) {
        RemoveManager();
        return;
    }
    initialized_ = true;
    ShowContent(true);
    SwitchToState(CustomExperienceStatic::GetCurrentExperienceState());
}

// Switches screens without a fade, for the first screen after a start. The step events go out here
// and not in FadeToNextScreen.
void CustomExperienceManager::SwitchToState(State newState) {
    SendFirebaseEvents(newState);
    for (const ScreenState& s : _screens) {
        GameObject* screen = s.Screen.get();
        if (!screen) continue;
        screen->SetActive(s.State == newState);
    }
    // Must be saved before CheckIfCustomizing, which reads the state back. A start that finds
    // Customizing saved therefore goes straight on to closing.
    CustomExperienceStatic::SaveCurrentState(newState);
    CheckIfCustomizing();
}

// Entering a game's state reports the game before it, so Game2 sends the first game's name.
// Customizing has its own event in CheckIfCustomizing.
void CustomExperienceManager::SendFirebaseEvents(State newState) {
    FirebaseManager* analytics = FirebaseManager::Instance();
    if (!analytics) return;
    switch (newState) {
        case State::Welcome: analytics->FirebaseEvent(FIREBASE_INITIAL_TEST_STARTED_EVENT); break;
        case State::Game2:
            analytics->FirebaseEvent(FIREBASE_INITIAL_TEST_PROCESS_EVENT, FIREBASE_TEST_GAME_COMPLETED_PARAM, GAME_1_NAME);
            break;
        case State::Game3:
            analytics->FirebaseEvent(FIREBASE_INITIAL_TEST_PROCESS_EVENT, FIREBASE_TEST_GAME_COMPLETED_PARAM, GAME_2_NAME);
            break;
        case State::WellDone:
            analytics->FirebaseEvent(FIREBASE_INITIAL_TEST_PROCESS_EVENT, FIREBASE_TEST_GAME_COMPLETED_PARAM, GAME_3_NAME);
            break;
        default: break;
    }
}

void CustomExperienceManager::GoToNextScreen() {
    if (!initialized_ || _fadingOut || changingScreen_) return;
    const State s = CustomExperienceStatic::GetCurrentExperienceState();
    // From Customizing on, only the closing routine moves the test.
    if (s >= State::Customizing) return;
    FadeToNextScreen();
}

// Crossfades the saved state's screen into the next one. With a fade of 0.6 s the old screen is
// gone at 0.6 s, while the new one runs from 0.2 s to 0.8 s.
void CustomExperienceManager::FadeToNextScreen() {
    const State s = CustomExperienceStatic::GetCurrentExperienceState();
    const State next = NextState(s);
    changingScreen_ = true;
    if (CanvasGroup* out = GroupOf(s)) {
        // A fade still running would fight the new one over the alpha, so it is stopped and the
        // screen starts from full.
        Tween::Kill(out);
        out->setAlpha(1);
        // The leaving screen's buttons must not take a second tap while it fades.
        out->setInteractable(false);
        // The callbacks hold references and check them, because the screens and the manager can be
        // destroyed before the fade ends.
        engine::Ref<GameObject> outObject(out->gameObject());
        engine::Ref<CanvasGroup> outGroup(out);
        Tween::Fade(out, 0, _screenFadeDuration).ease(engine::Ease::Linear).onComplete([outObject, outGroup] {
            if (GameObject* o = outObject.get()) o->SetActive(false);
            // Restored once hidden, so the screen takes taps if it is shown again.
            if (CanvasGroup* g = outGroup.get()) g->setInteractable(true);
        });
    }
    engine::Ref<CustomExperienceManager> self(this);
    if (CanvasGroup* in = GroupOf(next)) {
        in->gameObject()->SetActive(true);
        Tween::Kill(in);
        in->setAlpha(0);
        // Takes taps only once it is fully in: a quick second tap on a continue button would
        // otherwise land on the play button that fades in at the same place.
        in->setInteractable(false);
        engine::Ref<CanvasGroup> inGroup(in);
        Tween::Fade(in, 1, _screenFadeDuration).delay(kIncomingScreenDelay).onComplete([self, inGroup] {
            if (CanvasGroup* g = inGroup.get()) g->setInteractable(true);
            if (CustomExperienceManager* m = self.get()) m->changingScreen_ = false;
        });
    } else {
        // With no incoming screen no callback will lift the lock, so it is lifted here.
        changingScreen_ = false;
    }
    // Saved at once and not when the fade ends, so a restart midway opens the new screen.
    // LateUpdate relies on this too: during a change, the saved state's group is the incoming one.
    CustomExperienceStatic::SaveCurrentState(next);
    CheckIfCustomizing();
}

void CustomExperienceManager::CheckIfCustomizing() {
    if (CustomExperienceStatic::GetCurrentExperienceState() != State::Customizing) return;
    // Whole seconds, cut and not rounded: 95.8 is sent as 95.
    const auto seconds = static_cast<long long>(engine::Time::timeAsDouble());
    if (FirebaseManager* analytics = FirebaseManager::Instance())
        analytics->FirebaseEvent(FIREBASE_INITIAL_TEST_COMPLETED_EVENT, FIREBASE_TEST_TIME_PARAM, std::to_string(seconds));
    Corvane::AdjustManager::Send(AdjustCallConstants::initial_test_completed);
    if (CanvasGroup* skip = _skipCanvasGroup.get()) {
        // The skip button goes early, while the customizing screen stays up for its full duration.
        Tween::Fade(skip, 0, kSkipHideDuration);
        skip->setInteractable(false);
        skip->setBlocksRaycasts(false);
    }
    StartRoutine(FadeOutAndDestroyRoutine(State::Customizing, _customizingScreenDuration));
}

void CustomExperienceManager::StartGame(int gameNumber) {
    // Once the test closes, a play tap must not open a game that would still find it running; and
    // while screens change, the tap belongs to the screen that is leaving.
    if (!initialized_ || _fadingOut || changingScreen_) return;
    const std::string& scene = _gameSceneNames[static_cast<size_t>(GameIndex(gameNumber))];
    if (GameManager* hub = GameManager::Instance) hub->CambiarEscena(scene);
}

// Allowed during a screen change as well; the saved state is then already the incoming one, so
// that is the screen the closing routine fades.
void CustomExperienceManager::SkipCustomExperience() {
    if (_fadingOut || !initialized_) return;
    const State s = CustomExperienceStatic::GetCurrentExperienceState();
    if (FirebaseManager* analytics = FirebaseManager::Instance())
        analytics->FirebaseEvent(FIREBASE_INITIAL_TEST_SKIP_EVENT, FIREBASE_LAST_GAME_COMPLETED_PARAM, LastGameCompleted(s));
    StartRoutine(FadeOutAndDestroyRoutine(s, 0));
}

engine::Routine CustomExperienceManager::FadeOutAndDestroyRoutine(State stateToFade, float delay) {
    // Set ahead of the wait, so taps during the delay are refused and LateUpdate leaves the
    // screens alone.
    _fadingOut = true;
    closingRoutine_ = true;
    closingState_ = stateToFade;
    co_await engine::wait(delay);
    if (CanvasGroup* group = GroupOf(stateToFade)) {
        // Stops a fade-in that may still be running, which would bring the screen back up.
        Tween::Kill(group);
        group->setInteractable(false);
        Tween::Fade(group, 0, kClosingScreenFade);
    }
    if (CanvasGroup* skip = _skipCanvasGroup.get()) {
        Tween::Kill(skip);
        skip->setInteractable(false);
        Tween::Fade(skip, 0, kClosingSkipFade);
    }
    if (engine::Image* bg = _bgImage.get()) Tween::Fade(bg, 0, kClosingBackgroundFade).delay(kClosingBackgroundDelay);
    co_await engine::wait(kClosingWait);
    // Saved only at the end: if the app quits earlier, the next start finds the old state and
    // shows that screen again. It must come before the removal, so that the next manager removes
    // itself.
    CustomExperienceStatic::SaveCurrentState(State::Finished);
    RemoveManager();
}

// Both flags begin false, so the first enable, ahead of Start, starts nothing. A resumed close
// uses no delay, so the customizing wait is not served twice.
void CustomExperienceManager::OnEnable() {
    // Switched off and on again while the close or the wait for the notice ran: both routines
    // were stopped, which would leave a greyed screen that never closes or a test never shown.
    if (closingRoutine_) StartRoutine(FadeOutAndDestroyRoutine(closingState_, 0));
    else if (waitingRoutine_) StartRoutine(WaitForGDPR());
}

void CustomExperienceManager::LateUpdate() {
    // A screen that is shown while nothing moves the test always takes input: a fade that was
    // cut (its tween killed, its object switched off) must not leave it dead.
    if (!initialized_ || _fadingOut) return;
    const State s = CustomExperienceStatic::GetCurrentExperienceState();
    CanvasGroup* current = GroupOf(s);
    // Frees the lock when the incoming fade was killed and its callback never ran. This counts on
    // a tween still in its start delay being reported as tweening.
    if (changingScreen_ && (!current || !Tween::IsTweening(current))) changingScreen_ = false;
    if (changingScreen_) return;
    if (current && current->gameObject()->activeInHierarchy() && !Tween::IsTweening(current)) {
        current->setAlpha(1);
        current->setInteractable(true);
    }
    CanvasGroup* skip = _skipCanvasGroup.get();
    // Relies on the enum order: from Customizing on, the skip button must stay hidden.
    if (skip && s < State::Customizing && skip->gameObject()->activeInHierarchy() && !Tween::IsTweening(skip)) {
        skip->setAlpha(1);
        skip->setInteractable(true);
        skip->setBlocksRaycasts(true);
    }
}

// Gives null when the state has no live screen or the screen has no CanvasGroup, so callers must
// check.
CanvasGroup* CustomExperienceManager::GroupOf(State state) const {
    for (const ScreenState& s : _screens)
        if (s.State == state)
            if (GameObject* screen = s.Screen.get()) return screen->GetComponent<CanvasGroup>();
    return nullptr;
}

// Hiding also switches off the screens, but showing does not bring them back: SwitchToState picks
// the one to show.
void CustomExperienceManager::ShowContent(bool show) {
    if (engine::Image* bg = _bgImage.get()) bg->gameObject()->SetActive(show);
    if (CanvasGroup* skip = _skipCanvasGroup.get()) skip->gameObject()->SetActive(show);
    if (!show)
        for (const ScreenState& s : _screens)
            if (GameObject* screen = s.Screen.get()) screen->SetActive(false);
}

void CustomExperienceManager::RemoveManager() {
    // The screens go with it: they belong to the test alone.
    GameObject::Destroy(gameObject());
}

// The play buttons pass the game number as the integer argument; StartGame clamps it, so 0 opens
// the first game.
bool CustomExperienceManager::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "GoToNextScreen") GoToNextScreen();
    else if (name == "StartGame") StartGame(arg.integer);
    else if (name == "SkipCustomExperience") SkipCustomExperience();
    else return Behaviour::HandleMessage(name, arg);
    return true;
}

}  // namespace mentis::CustomExperience
