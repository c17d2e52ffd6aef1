/*
 * Runs a game scene as a state machine over three layers: selector, tutorial and game. Buttons
 * store an action and start the fade; ChangeLayerFromFade then performs it, clearing timers and
 * level state before the game's hooks build the board. Update advances the countdown and memorise
 * displays by comparing inGameStatus_ with the phase values in options_. FinishLevel closes a
 * level once: it fixes the time and score, saves, unlocks the next level and plays the ending. The
 * button handlers check InputBlocked first, so a running fade or a departure shuts out further
 * presses.
 */
#include "games/common/GameController.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/BackKey.h"
#include "core/GameManager.h"
#include "core/GameTextsContainer.h"
#include "core/daily/DailyRun.h"
#include "core/guided/CustomExperienceStatic.h"
#include "core/ui/Ctrl_FinRonda.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "games/common/EndOfLevel.h"
#include "games/common/GameHelpers.h"
#include "games/common/LevelButtonScript.h"
#include "games/common/LevelList.h"

namespace mentis::games {
using engine::GameObject;
namespace Log = engine::Log;
using CustomExperience::CustomExperienceStatic;

namespace {

// The list rules work on plain records; the list holds the games' own records by pointer.
struct LevelView {
    std::string code_;
    LevelStatus status_ = LevelStatus::Locked;
    int score_ = 0;
};

// Order is kept, so an index into the views is also an index into the list. The views are copies:
// a rule's change reaches the game's record only when the caller writes it back, as
// UnlockNextLevel does.
std::vector<LevelView> Views(const std::vector<std::shared_ptr<XX_Level>>& levels) {
    std::vector<LevelView> out;
    out.reserve(levels.size());
    for (const auto& l : levels) out.push_back({l->code_, l->status_, l->score_});
    return out;
}

}  // namespace

GameController::GameController() = default;

// Clears the slot only while it still points here; a later controller may already have taken it,
// and clearing it then would cut that one off.
GameController::~GameController() {
    if (Instance == this) Instance = nullptr;
}

// --- creation ---

void GameController::Awake() { Instance = this; }

void GameController::Start() {
    GameManager* gm = GameManager::Instance;
    const bool daily = gm && gm->modoDailyChallengue;
    SetActive(objInicioDaily, daily);
    // Taken now because the run's index can move on while this game is open; ReportDailyResult and
    // WriteDailyResultNow prefer this value to the run's current one.
    if (daily) dailyIndexAtLoad_ = gm->dailyChallengueGameIndex;
    if (options_.guidedTest) _isOnCustomExperienceMode = CustomExperienceStatic::IsOnCustomExperienceMode();
    // Must be set before Initialize, as must the guided flag above: on the guided path Initialize
    // opens the level in the same call, and its countdown reads getReadyTime_ at once.
    getReadyTime_ = options_.getReadyTime;
    if (gm && options_.setFadesCameras) gm->SetFadesCameras();
    Initialize(false);
}

// The time scale belongs to the engine, not to this scene, so a controller destroyed with its
// tutorial open has to put it back or the next scene would start frozen.
void GameController::OnDestroy() {
    RestoreTimeScale();
    if (Instance == this) Instance = nullptr;
}

// --- screens ---

void GameController::Initialize(bool fromFade) {
    GameManager* gm = GameManager::Instance;
    if (gm && AudioManager::Instance) AudioManager::Instance->PlayMusic(gm->bgMusicClip_, 1);

    // Order matters: the loader fills the list, OnLevelsLoaded may then work on the finished
    // records, and the buttons are made last from the result.
    AttachLoader();
    OnLevelsLoaded();
    PopulateLevels();

    // After a fade the overlay is still playing out and switches itself off with its Disable
    // event, so it is hidden here only on the first call from Start.
    if (!fromFade) SetActive(FadeInOut, false);
    SetActive(Tutorial, false);
    SetActive(Game, false);
    // OpenLevel switches the selector off under this option alone, so only this option needs it
    // switched on again.
    if (options_.scroll == SelectorScroll::SelectorSwitchedOff) SetActive(LevelSelector, true);
    activeLayer_ = XX_Layer::LevelSelector;
    tutorialDuringLevel_ = false;
    // Back on the selector inside a daily run, the run's start panel is the way on again: the
    // selector's Home would leave the run and lose the game's slot.
    if (gm && gm->modoDailyChallengue) {
        SetActive(objInicioDaily, true);
        SetActive(HomeButton, false);
    }

    if (options_.guidedTest && _isOnCustomExperienceMode) {
        OnGuidedTestSetup();
        SetActive(LevelSelector, false);
        SetActive(Tutorial, false);
        const auto& list = levels();
        // Checked before the list is indexed: with 10 levels, 0 to 9 pass, while -1 or 10 falls
        // back to the selector. An empty list fails for every index.
        if (_customExperienceLevel < 0 || _customExperienceLevel >= static_cast<int>(list.size())) {
            Log::error(std::string(identity_.scene) + ": the guided test's level " +
                       std::to_string(_customExperienceLevel) + " is not in the level list; opening the selector instead");
            SetActive(LevelSelector, true);
            return;
        }
        currentLevel_ = list[_customExperienceLevel];
        action_ = XX_Action::OpenLevel;
        // Performs the change directly, without the overlay, so the level is built before this
        // call returns. The two SetActive calls come after it because they must have the last word
        // over whatever InitGame showed or hid.
        ChangeLayerFromFade();
        SetActive(HomeButton, false);
        SetActive(levelName, false);
        return;
    }

    engine::Prefs& prefs = engine::Prefs::Global();
    const std::string launched = identity_.LaunchedKey();
    // The key is written when the tutorial is shown, not when it is closed, so leaving halfway
    // does not bring it up again. tutorialDuringLevel_ is false at this point, so closing it leads
    // to the selector.
    if (options_.firstRunTutorial && prefs.GetInt(launched, 0) == 0) {
        SetActive(Tutorial, true);
        activeLayer_ = XX_Layer::Tutorial;
        prefs.SetInt(launched, 1);
        prefs.Save();
    } else {
        SetActive(Tutorial, false);
        activeLayer_ = XX_Layer::LevelSelector;
    }
    if (gm && options_.updatePlayedGamesProperty) gm->ActualizarJuegosJugadosFirebaseProperty();
}

void GameController::AttachLoader() {
    XX_LevelLoader* loader = levelLoader_.get();
    if (options_.levelList == LevelListOnReturn::NewLoader || !loader) {
        // One loader at a time: the one it replaces goes, so returns to the selector do not pile
        // loaders (and their lists) onto the controller's object.
        if (loader) GameObject::Destroy(loader);
        loader = gameObject()->AddComponent<XX_LevelLoader>();
        loader->levelPrefix_ = identity_.LevelPrefix();
        loader->tableName_ = identity_.TableName();
        // The callbacks hold a Ref and test it on each call instead of capturing a bare this; with
        // the controller gone they return no record or no text.
        engine::Ref<GameController> self(this);
        loader->parser_ = [self](LevelRowReader& row) -> std::shared_ptr<XX_Level> {
            GameController* c = self.get();
            return c ? c->ParseLevel(row) : nullptr;
        };
        loader->tableSource_ = [self]() -> std::optional<std::string> {
            GameController* c = self.get();
            return c ? c->LevelTableText() : std::nullopt;
        };
        levelLoader_ = loader;
    }
    // Runs for a kept loader as well, so each return to the selector reads the table again.
    // Prefix, table name and callbacks must be set before this call, since it uses them.
    loader->ReadTableAndLoad();
}

// Reads no field, so a game without fields of its own gets a plain record for each row.
std::shared_ptr<XX_Level> GameController::ParseLevel(LevelRowReader&) { return std::make_shared<XX_Level>(); }

std::optional<std::string> GameController::LevelTableText() { return LoadLevelTableText(identity_.TableName()); }

// The static empty list keeps the returned reference valid when there is no loader. Otherwise the
// reference points into the loader, so do not hold it across AttachLoader, which may replace that
// loader.
const std::vector<std::shared_ptr<XX_Level>>& GameController::levels() const {
    static const std::vector<std::shared_ptr<XX_Level>> kNone;
    const XX_LevelLoader* loader = levelLoader_.get();
    return loader ? loader->levels_ : kNone;
}

void GameController::ClearLevelsContainer() {
    if (GameObject* container = levelsContainer_.get()) container->DestroyChildren();
}

// Clears first because Initialize calls this on each return to the selector; without it the
// buttons would pile up. The old buttons go even when the prefab is unset and no new ones can be
// made.
void GameController::PopulateLevels() {
    ClearLevelsContainer();
    GameObject* container = levelsContainer_.get();
    GameObject* prefab = levelButtonPrefab_.get();
    if (!container || !prefab) return;
    for (const auto& level : levels()) {
        GameObject* button = GameObject::Instantiate(*prefab, container, "Level_" + level->code_ + "_Button");
        button->SetActive(true);
        if (auto* script = button->GetComponent<XX_LevelButtonScript>()) script->Initialize(level, this);
    }
}

// The overlay's own active flag is the only record of a running fade. Input therefore stays
// blocked until the overlay is deactivated, normally by its Disable event.
bool GameController::fadeRunning() const {
    const GameObject* fade = FadeInOut.get();
    return fade && fade->activeSelf();
}

bool GameController::InputBlocked() const { return leaving_ || fadeRunning(); }

void GameController::FadeToChangeLayer(XX_Action action) {
    if (fadeRunning()) {
        // The running fade keeps the change it was started for.
        Log::info(std::string(identity_.scene) + ": a change is under way; " + std::string(ActionName(action)) +
                  " ignored");
        return;
    }
    // Stored before the overlay is activated, because its ChangeLayer event carries no argument
    // and ChangeLayerFromFade reads action_. With no overlay the change happens inside this call,
    // so a caller's following lines then run after it, not before.
    action_ = action;
    if (GameObject* fade = FadeInOut.get()) {
        fade->SetActive(true);
    } else {
        ChangeLayerFromFade();
    }
}

// Under ByGame the scroll is left alone, as the game manages it. Otherwise it is off while a level
// or a tutorial covers the selector, so that drags do not move the list underneath.
void GameController::SetSelectorInput(bool on) {
    if (options_.scroll == SelectorScroll::ByGame) return;
    if (engine::ScrollRect* scroll = levelScroll_.get()) scroll->setEnabled(on);
}

void GameController::ChangeLayerFromFade() {
    const bool switchSelector = options_.scroll == SelectorScroll::SelectorSwitchedOff;
    // Compares by enum order, so adding or reordering values in XX_Action changes which actions
    // reach this hook.
    if (action_ <= XX_Action::NextLevel) BeforeLevelChange(action_);
    switch (action_) {
        case XX_Action::OpenLevel:
            SetSelectorInput(false);
            if (switchSelector) SetActive(LevelSelector, false);
            if (AudioManager::Instance) AudioManager::Instance->StopMusic(true);
            // Old timers must go before InitGame, which may start routines and delayed calls of
            // its own; stopping them afterwards would kill the new level's steps as well.
            StopLevelTimers();
            SetActive(Game, true);
            BeginLevel();
            InitGame();
            // Set after InitGame, so hooks that run inside it, such as BuildBoard, still see the
            // layer the change came from.
            activeLayer_ = XX_Layer::Game;
            break;
        case XX_Action::CloseLevel:
            SetSelectorInput(true);
            ShowInterstitial();
            StopLevelTimers();
            // Rebuilds the level list and its buttons, so the selector shows the scores and
            // unlocks the level has just saved.
            Initialize(true);
            activeLayer_ = XX_Layer::LevelSelector;
            break;
        case XX_Action::RestartLevel:
            ShowInterstitial();
            StopLevelTimers();
            BeginLevel();
            InitGame();
            activeLayer_ = XX_Layer::Game;
            break;
        case XX_Action::NextLevel: {
            ShowInterstitial();
            StopLevelTimers();
            const auto& list = levels();
            const XX_LevelLoader* loader = levelLoader_.get();
            const int index = loader ? loader->IndexOf(currentLevel_.get()) : -1;
            // The next entry of the list; after the last one (or for a level no longer listed)
            // the selector.
            const int n = index + 1;
            // With 10 levels, index 3 opens entry 4, and index 9 gives n = 10 and goes to the
            // selector. The separate test for -1 is needed because n would then be 0, which passes
            // the size test and would open the first level.
            if (index < 0 || n >= static_cast<int>(list.size())) {
                SetSelectorInput(true);
                isGameRunning = false;
                Initialize(true);
                activeLayer_ = XX_Layer::LevelSelector;
            } else {
                currentLevel_ = list[n];
                BeginLevel();
                InitGame();
                activeLayer_ = XX_Layer::Game;
            }
            break;
        }
        // Tutorial actions have no screen change here; they leave without calling OnLayerChanged.
        default: return;
    }
    // Also runs when NextLevel ended on the selector, so a game's hook should look at
    // activeLayer() and not conclude from the action alone that a level is open.
    OnLayerChanged(action_);
}

// The record becomes current at the tap, before the screen is covered, so during the first half of
// the fade currentLevel_ already names the level to come.
void GameController::OpenLevel(std::shared_ptr<XX_Level> levelInfo) {
    if (!levelInfo || InputBlocked()) return;
    currentLevel_ = std::move(levelInfo);
    PlayButtonSound();
    FadeToChangeLayer(XX_Action::OpenLevel);
}

void GameController::StopLevelTimers() {
    // With this option off, a game's routines live through a screen change and must check for
    // themselves whether their level is still on; BoardPause does so through activeLayer_.
    if (options_.stopRoutinesOnChange) StopAllRoutines();
    // Delayed calls belong to the level that asked for them: one left behind would end, score or
    // build in the screen that follows.
    CancelInvoke();
}

void GameController::BeginLevel() {
    levelEnded_ = false;
    score_ = 0;
    // Only zeroed here. The clock starts in StartPlaying, so a countdown or memorise phase before
    // it does not count as play time.
    playClock_.Reset();
    tutorialPausedClock_ = false;
}

void GameController::InitGame() {
    PlayResetClip();
    SetGameLevelLabel();
    // Has to come before the start option runs, since Countdown, BeginShowTime and StartPlaying
    // switch these same objects on; hiding them later would blank the new level's opening.
    HideOpeningDisplays();
    BuildBoard();
    // The order shows when play starts at once: OnPlayStarted then runs inside
    // BeginLevelByStartOption, and this option decides whether the buttons and the banner are
    // already in place by that time.
    if (options_.bannerFirst) {
        ApplyDailyButtons();
        MostrarBanner(true);
        BeginLevelByStartOption();
        return;
    }
    BeginLevelByStartOption();
    ApplyDailyButtons();
    MostrarBanner(true);
}

void GameController::PlayResetClip() {
    if (!options_.playResetClip) return;
    const std::string clip = std::string(identity_.prefix) + "_WinAnimationReset";
    // The clip name is built from the game's prefix, so a prefix "AB" looks for
    // "AB_WinAnimationReset". A board without such a clip simply skips it.
    if (engine::Animation* anim = boardAnimation_.get(); anim && anim->GetClip(clip)) anim->Play(clip);
}

void GameController::HideOpeningDisplays() {
    // A restart may cut a countdown or a memorise phase short: its displays go with it.
    SetActive(inGameTutotialButton, false);
    SetActive(showTime_, false);
    SetActive(getReadyText_, false);
    SetActive(CountdownTimer_, false);
}

void GameController::BeginLevelByStartOption() {
    switch (options_.start) {
        case StartOfPlay::AtOnce: StartPlaying(); break;
        case StartOfPlay::Countdown: Countdown(); break;
        case StartOfPlay::OwnOpening: BeginOwnOpening(); break;
    }
}

void GameController::SetGameLevelLabel() {
    if (engine::Label* label = levelLabel_.get())
        label->setText(GetText("level") + " " + (currentLevel_ ? currentLevel_->code_ : std::string()));
}

// Sets the buttons of both modes each time, not just those to show, so the outcome does not depend
// on what the scene or the previous level left active.
void GameController::ApplyDailyButtons() {
    const GameManager* gm = GameManager::Instance;
    const bool daily = gm && gm->modoDailyChallengue;
    SetActive(botNextNormal, !daily);
    SetActive(botRieniciarNormal, !daily);
    SetActive(botNextDaily, daily);
    SetActive(SkipButton, daily && options_.skipButton);
    if (daily) {
        SetActive(objInicioDaily, false);
        SetActive(HomeButton, false);
        SetActive(endLevelsButton_, false);
        OnDailyButtons();
    }
}

// --- buttons ---

void GameController::PressHomeButton() {
    if (InputBlocked() || activeLayer_ != XX_Layer::LevelSelector) return;
    PlayButtonSound();
    // Not cleared again on this path: InputBlocked stays true until the scene is gone, so a second
    // tap or the back key cannot start anything on the way out.
    leaving_ = true;
    RestoreTimeScale();
    if (GameManager* gm = GameManager::Instance) gm->PressHomeButton();
}

void GameController::PressLevelSelectorButton() {
    if (InputBlocked() || activeLayer_ != XX_Layer::Game) return;
    const GameManager* gm = GameManager::Instance;
    SetActive(HomeButton, !(gm && gm->modoDailyChallengue));
    SetActive(levelName, true);
    PlayButtonSound();
    FadeToChangeLayer(XX_Action::CloseLevel);
    // Drops at the press, while the board is still visible under the fade. The NextLevel case does
    // not pass through here and clears the flag itself when the list is at its end.
    isGameRunning = false;
    MostrarBanner(false);
}

// True means the window took this press: the caller stops without a sound or a fade, and the
// player presses again to go on.
bool GameController::RateWindowFirst() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->rateWindowAlreadyShown_ || !gm->rateWindowReadyToShow_) return false;
    gm->OpenRateWindow();
    // Shown once: otherwise every Next and Restart would open it again and the player could never
    // leave the level.
    gm->rateWindowAlreadyShown_ = true;
    return true;
}

void GameController::PressRestartButton() {
    if (InputBlocked() || activeLayer_ != XX_Layer::Game) return;
    if (RateWindowFirst()) return;
    PlayButtonSound();
    FadeToChangeLayer(XX_Action::RestartLevel);
}

void GameController::RestartWithoutRateCheck() {
    if (InputBlocked() || activeLayer_ != XX_Layer::Game) return;
    PlayButtonSound();
    FadeToChangeLayer(XX_Action::RestartLevel);
}

// Does nothing outside a daily run or once the result is reported, so a late call cannot overwrite
// a final score.
void GameController::WriteDailyResultNow(int score) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->modoDailyChallengue || dailyReported_) return;
    const int index = dailyIndexAtLoad_ >= 0 ? dailyIndexAtLoad_ : gm->dailyChallengueGameIndex;
    if (index < 0 || index >= static_cast<int>(gm->juegosDailyResultados.size())) return;
    // The clamp also keeps -1 out of the slot, the value ReportDailyResult uses to free it: 130 is
    // stored as 100 and -5 as 0.
    gm->juegosDailyResultados[static_cast<std::size_t>(index)] = std::clamp(score, 0, 100);
    // Remembered so that ReportDailyResult can free the slot again. A 0 written into slot 2 at the
    // start of a level is set back to -1 there, and a final 85 can then be taken.
    dailyWrittenAt_ = index;
}

void GameController::PressNextLevelButton() {
    GameManager* gm = GameManager::Instance;
    if (InputBlocked()) return;
    // The daily run is tested before the guided test and normal play: there, Next hands over the
    // result and the run decides what follows, so no fade starts here.
    if (gm && gm->modoDailyChallengue) {
        if (dailyReported_) return;
        ShowInterstitial();
        ReportDailyResult(DailyResult());
        return;
    }
    if (options_.guidedTest && _isOnCustomExperienceMode) {
        PlayButtonSound();
        leaving_ = true;
        CustomExperienceStatic::AdvanceToNextState();
        if (gm) gm->PressHomeButton();
        return;
    }
    if (activeLayer_ != XX_Layer::Game) return;
    if (RateWindowFirst()) return;
    PlayButtonSound();
    FadeToChangeLayer(XX_Action::NextLevel);
}

// Reports 0 whatever score_ holds, even if a level was finished before the skip.
void GameController::ClickSkipeGame() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->modoDailyChallengue || dailyReported_ || InputBlocked()) return;
    MostrarBanner(false);
    ShowInterstitial();
    ReportDailyResult(0);
}

void GameController::ReportDailyResult(int score) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Not cleared anywhere in the class, so one controller reports at most once: Next, Skip and
    // WriteDailyResultNow each stop on this flag.
    dailyReported_ = true;
    leaving_ = true;
    RestoreTimeScale();
    // The slot of the game the run loaded; a run that has moved on refuses it.
    const int index = dailyIndexAtLoad_ >= 0 ? dailyIndexAtLoad_ : gm->dailyChallengueGameIndex;
    // The slot this game wrote mid-level takes the final result: the run takes a slot only once.
    if (dailyWrittenAt_ == index && index < static_cast<int>(gm->juegosDailyResultados.size()))
        gm->juegosDailyResultados[static_cast<std::size_t>(index)] = -1;
    dailyWrittenAt_ = -1;
    if (!daily::ReportGameResult(*gm, index, score)) {
        Log::warning(std::string(identity_.scene) + ": the daily run did not take this game's result");
        leaving_ = false;
    }
}

void GameController::PressTutorialButton() {
    if (InputBlocked()) return;
    // Read before activeLayer_ changes below; afterwards the origin would be lost.
    const bool fromGame = activeLayer_ == XX_Layer::Game;
    // An open tutorial is neither case, so a second press is refused. Otherwise savedStatus_ would
    // be overwritten with tutorialOpened and the level's real phase could not be restored.
    if (!(activeLayer_ == XX_Layer::LevelSelector || (fromGame && TutorialAllowedInPhase(inGameStatus_)))) return;
    activeLayer_ = XX_Layer::Tutorial;
    PlayButtonSound();
    // Opened from the board, the tutorial pauses the level; from the selector it only covers it.
    tutorialDuringLevel_ = fromGame;
    if (fromGame) {
        savedStatus_ = inGameStatus_;
        inGameStatus_ = options_.phases.tutorialOpened;
        // Under NotBanked the clock is left running and the time spent reading counts as play
        // time. The result of Pause is kept because closing must know whether this call was the
        // one that stopped the clock.
        if (options_.tutorialTime != TutorialTime::NotBanked) tutorialPausedClock_ = playClock_.Pause(Now());
        MostrarBanner(false);
        if (options_.tutorialTime == TutorialTime::BankedAndTimeScaleZero) {
            engine::Time::setTimeScale(0);
            // Notes that this controller froze time, so that RestoreTimeScale can undo it if the
            // scene is left before the tutorial is closed.
            timeScaleZeroed_ = true;
        }
    } else {
        SetSelectorInput(false);
    }
    SetActive(Tutorial, true);
    OnTutorialOpened(fromGame);
}

void GameController::PressCloseTutorialButton() {
    if (InputBlocked() || activeLayer_ != XX_Layer::Tutorial) return;
    PlayButtonSound();
    SetActive(Tutorial, false);
    // Copied before the reset, since both the branch below and OnTutorialClosed still need to know
    // where the tutorial was opened from.
    const bool duringLevel = tutorialDuringLevel_;
    tutorialDuringLevel_ = false;
    if (duringLevel) {
        activeLayer_ = XX_Layer::Game;
        inGameStatus_ = savedStatus_;
        // Only the clock the tutorial stopped: one stopped between boards stays stopped.
        if (tutorialPausedClock_) playClock_.Resume(Now());
        tutorialPausedClock_ = false;
        // A level that has ended keeps its banner hidden.
        if (!levelEnded_) MostrarBanner(true);
    } else {
        SetSelectorInput(true);
        activeLayer_ = XX_Layer::LevelSelector;
    }
    if (options_.tutorialTime == TutorialTime::BankedAndTimeScaleZero &&
        (!options_.timeScaleBackOnlyWhileRunning || isGameRunning)) {
        engine::Time::setTimeScale(1);
        timeScaleZeroed_ = false;
    }
    OnTutorialClosed(duringLevel);
}

// Playing is accepted without being listed. With playing at 1 and an extra phase 3, a press in
// phase 2 is refused.
bool GameController::TutorialAllowedInPhase(int phase) const {
    if (phase == options_.phases.playing) return true;
    const auto& also = options_.tutorialAlsoDuring;
    return std::find(also.begin(), also.end(), phase) != also.end();
}

void GameController::ClickDailyPlay() {
    if (InputBlocked() || activeLayer_ != XX_Layer::LevelSelector) return;
    const auto& list = levels();
    // The rule picks from the copies and the record is taken from the real list at the same index.
    // No index means nothing to open, so the run's start panel stays as it is.
    const std::optional<std::size_t> index = DailyPlayLevelIndex(Views(list));
    if (!index) {
        Log::error(std::string(identity_.scene) + ": no levels to open for the daily run");
        return;
    }
    OpenLevel(list[*index]);
}

// Acts only if this controller set the scale to zero, so it is cheap to call on each way out and
// does not disturb a scale set elsewhere.
void GameController::RestoreTimeScale() {
    if (!timeScaleZeroed_) return;
    engine::Time::setTimeScale(1);
    timeScaleZeroed_ = false;
}

// --- per frame ---

void GameController::Update() {
    HandleBackKey();
    // The back key above is read on all layers and may itself have changed the layer, so this test
    // has to follow it.
    if (activeLayer_ != XX_Layer::Game) return;
    // Countdowns, level timers and per-frame rules count time here: keep frames coming.
    engine::Engine::Get().RequestFrame();
    const PhaseValues& p = options_.phases;
    // A negative value marks a phase the game does not have; the sign test keeps a status that
    // happens to be negative from matching it.
    if (p.countdown >= 0 && inGameStatus_ == p.countdown) UpdateCountdown();
    else if (p.showTime >= 0 && inGameStatus_ == p.showTime) UpdateShowTime();
    // Layer and state are tested again because a countdown ending above runs StartPlaying and the
    // game's OnPlayStarted in this same frame. OnGameFrame is also called during the countdown,
    // the memorise phase and after the end, so a game must filter by inGameStatus() itself.
    if (activeLayer_ == XX_Layer::Game && inGameStatus_ != p.tutorialOpened) OnGameFrame();
}

void GameController::HandleBackKey() {
    // A hub window over the game (rate window, notices) takes the key first.
    if (!SceneBackKeyDown() || InputBlocked()) return;
    const GameManager* gm = GameManager::Instance;
    if (gm && gm->modoDailyChallengue && !options_.backKeyInDailyRun) return;
    if (options_.guidedTest && _isOnCustomExperienceMode) return;
    // Each layer's key press goes through the matching button handler, so it gets the same checks,
    // sound and fade as a tap.
    switch (activeLayer_) {
        case XX_Layer::LevelSelector: PressHomeButton(); break;
        case XX_Layer::Tutorial: PressCloseTutorialButton(); break;
        case XX_Layer::Game: PressLevelSelectorButton(); break;
    }
}

// --- play ---

void GameController::Countdown() {
    phaseStart_ = Now();
    inGameStatus_ = options_.phases.countdown;
    SetActive(getReadyText_, true);
    SetActive(CountdownTimer_, true);
    // No digit can be -1, as ShowDigit never goes below 1, so the first digit shown always ticks.
    lastDigit_ = -1;
    // Draws the first digit now instead of a frame later. With a get-ready time of zero or less
    // this call starts play immediately.
    UpdateCountdown();
}

void GameController::UpdateCountdown() {
    const float total = getReadyTime_;
    // Measured from the start time rather than summed per frame, so uneven frames do not add up to
    // an error. With a total of 3 started at 10.0, the time 11.2 leaves 1.8: digit 2 and a fill of
    // 0.6.
    const float remaining = total - (Now() - phaseStart_);
    if (total <= 0 || remaining <= 0) {
        // One tick more than the digits give: a three-second count ticks on 3, 2 and 1, and again
        // here as play begins.
        PlayTick();
        StartPlaying();
        return;
    }
    ShowDigit(CountdownTimer_.get(), remaining, total);
}

void GameController::BeginShowTime(int phase, float seconds) {
    phaseStart_ = Now();
    showTimeLength_ = seconds;
    // Update refreshes the display only while the status equals options_.phases.showTime; for the
    // display to count down, `phase` has to be that value.
    inGameStatus_ = phase;
    lastDigit_ = -1;
    SetActive(showTime_, true);
    UpdateShowTime();
}

// Only draws. At zero the fill is empty and the digit stays at 1, and the phase goes on until the
// game itself moves to the next one.
void GameController::UpdateShowTime() {
    const float total = showTimeLength_;
    const float remaining = std::max(0.f, phaseStart_ + total - Now());
    ShowDigit(showTime_.get(), remaining, total);
}

void GameController::ShowDigit(GameObject* display, float remaining, float total) {
    // The digit of the second under way: a three-second count shows 3, 2 and 1, never a 4 in
    // the frame it starts.
    const int digit = std::max(1, static_cast<int>(std::ceil(remaining)));
    if (display) {
        if (auto* image = display->GetComponent<engine::Image>())
            image->setFillAmount(total > 0 ? remaining / total : 0.f);
        if (GameObject* text = display->FindChild("Text"))
            if (auto* label = text->GetComponent<engine::Label>()) label->setText(std::to_string(digit));
    }
    // Compared with the last digit so that the tick sounds once per second and not on each frame.
    // It sounds even when there is no display object to draw on.
    if (digit != lastDigit_) {
        lastDigit_ = digit;
        PlayTick();
    }
}

void GameController::StartPlaying() {
    SetActive(getReadyText_, false);
    SetActive(CountdownTimer_, false);
    playClock_.Start(Now());
    isGameRunning = true;
    inGameStatus_ = options_.phases.playing;
    SetActive(inGameTutotialButton, true);
    // Last, so the hook finds the clock running and the status at playing, and may change either
    // without being overwritten here.
    OnPlayStarted();
}

float GameController::PlayTime() const { return playClock_.Elapsed(Now()); }

void GameController::SetPlayingStatus() {
    inGameStatus_ = options_.phases.playing;
    // Resumes instead of starting, which keeps the time banked on earlier boards of the same
    // level; Start is for the level's first stretch.
    playClock_.Resume(Now());
}

void GameController::NextBoardAfterPause(Ctrl_FinRonda* banner, bool success, std::function<void()> nextBoard) {
    playClock_.Pause(Now());
    // The pause is a routine on this controller, so a screen change with stopRoutinesOnChange
    // drops the waiting board. Restarting the clock is left to the next board, through
    // ResumePlayClock or SetPlayingStatus.
    StartRoutine(BoardPause(std::move(nextBoard)));
    if (banner) banner->IniciarAcierto(success);
}

// The callback is taken by value so that the coroutine owns it across its waits; a reference would
// dangle once NextBoardAfterPause returned.
engine::Routine GameController::BoardPause(std::function<void()> nextBoard) {
    co_await engine::wait(kNextBoardDelay);
    // A tutorial opened in the pause holds the next board back until it is closed.
    co_await engine::until([this] { return activeLayer_ != XX_Layer::Tutorial; });
    // Checked after the waits, since the player may have gone back to the selector meanwhile; the
    // board must not be built there.
    if (activeLayer_ != XX_Layer::Game || !nextBoard) co_return;
    nextBoard();
}

void GameController::PausePlayClock() { playClock_.Pause(Now()); }

void GameController::ResumePlayClock() { playClock_.Resume(Now()); }

// --- end of a level ---

void GameController::FinishLevel() {
    if (levelEnded_) return;
    // Raised before any hook runs, so a ComputeScore or OnLevelEnded that leads back here finds
    // the level already ended and returns.
    levelEnded_ = true;
    // Stopped before the score is computed, so ComputeScore and the final time read the same fixed
    // play time.
    playClock_.Pause(Now());
    // Without this, closing a tutorial opened earlier would resume the clock of a finished level.
    tutorialPausedClock_ = false;
    score_ = std::clamp(ComputeScore(), 0, 100);
    // The cast cuts the fraction off: 59.9 seconds are shown as 59.
    if (options_.showsFinalTime) PrintFinalTimeText(static_cast<int>(FinalTimeSeconds()));
    PrintFinalScore();
    PrintEndText();
    // Saved before the unlock, because UnlockNextLevel copies the records afresh and so works with
    // the result just stored. Both need score_, which is set above.
    SaveLevelResult();
    UnlockNextLevel();
    MostrarBanner(false);
    if (options_.stopMusicAtEnd && AudioManager::Instance) AudioManager::Instance->StopMusic(true);
    PlayEndSound();
    PlayEndAnimation();
    // A negative afterEnd leaves the status as it was at the end of play.
    if (options_.phases.afterEnd >= 0) inGameStatus_ = options_.phases.afterEnd;
    OnLevelEnded();
}

void GameController::PrintFinalTimeText(int seconds) {
    if (engine::Label* label = finalTimeText_.get()) label->setText(FinalTimeText(seconds));
}

void GameController::PrintFinalScore() {
    if (engine::Label* label = scoreText_.get()) label->setText(ScoreText(score_));
}

void GameController::PrintEndText() {
    const std::string key = EndTextKey(options_.endTexts, score_, options_.familyTBar);
    if (engine::Label* label = levelCompletedText_.get()) label->setText(GetText(key));
}

// A level opened without a record or a loader has nowhere to go: its score is shown but not kept.
void GameController::SaveLevelResult() {
    XX_LevelLoader* loader = levelLoader_.get();
    if (!currentLevel_ || !loader) return;
    SaveBestResult(loader->store(), *currentLevel_, score_);
}

void GameController::UnlockNextLevel() {
    XX_LevelLoader* loader = levelLoader_.get();
    if (!currentLevel_ || !loader) return;
    const int index = loader->IndexOf(currentLevel_.get());
    if (index < 0) return;
    std::vector<LevelView> views = Views(loader->levels_);
    // The qualifier is needed: inside this method the plain name means the member itself, which
    // hides the free function of the same name.
    games::UnlockNextLevel(loader->store(), views, static_cast<std::size_t>(index));
    if (index + 1 >= loader->LevelCount()) return;
    XX_Level& next = *loader->levels_[index + 1];
    // The rule changed only the copies, so the next record takes its status and score from them.
    // Finishing index 3 updates record 4; after the last level the test above returns before this
    // point.
    next.status_ = views[index + 1].status_;
    next.score_ = views[index + 1].score_;
}

void GameController::PlayEndSound() {
    const GameManager* gm = GameManager::Instance;
    // A score equal to the threshold loses: with winSoundAbove at 50, 50 plays the losing clip and
    // 51 the winning one.
    const bool win = score_ > options_.winSoundAbove;
    std::shared_ptr<engine::AudioClip> clip = win ? winClip_ : loseClip_;
    if (!clip && gm) clip = win ? gm->EndWinClip_ : gm->EndLoseClip_;
    PlayClip(clip, 1);
}

void GameController::PlayEndAnimation() {
    // A separate threshold from the end sound's, so the two can differ. With this one at 0 and
    // winSoundAbove at 50, a score of 30 gives the losing sound with the winning animation.
    const bool lose = options_.hasLoseAnimation && score_ <= options_.loseAnimationAtOrBelow;
    if (engine::Animation* anim = boardAnimation_.get())
        anim->Play(std::string(identity_.prefix) + (lose ? "_LoseAnimation" : "_WinAnimation"));
}

// --- helpers ---

std::string GameController::GetText(std::string_view code) {
    const GameManager* gm = GameManager::Instance;
    const GameTextsContainer* texts = GameTextsContainer::Instance;
    // With no text table the code itself comes back with the missing-text suffix, so a label shows
    // which text was asked for instead of staying blank.
    if (!texts) return std::string(code) + std::string(texts::Texts::kMissingSuffix);
    return texts->texts_.GetText(gm ? gm->language_ : texts::LanguageCode::EN, code);
}

void GameController::PlayButtonSound() {
    const GameManager* gm = GameManager::Instance;
    if (gm && AudioManager::Instance) AudioManager::Instance->PlaySound(gm->buttonClip_, 1);
}

void GameController::PlayTick() {
    const GameManager* gm = GameManager::Instance;
    if (gm && AudioManager::Instance) AudioManager::Instance->PlaySound(gm->timeClickClip_, 1);
}

void GameController::ShowInterstitial() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (options_.interstitial == InterstitialCall::MostrarIntersticial) gm->MostrarIntersticial();
    else gm->ShowInterstitial();
}

void GameController::MostrarBanner(bool show) {
    if (GameManager* gm = GameManager::Instance) gm->MostrarBanner(show);
}

bool GameController::HandleMessage(std::string_view name, const engine::MessageArg&) {
    // Senders match these strings, not the method names, so renaming a method must leave its
    // string alone. Restart and Next are virtual, so a game's own version is reached from here
    // too.
    if (name == "PressHomeButton") PressHomeButton();
    else if (name == "PressLevelSelectorButton") PressLevelSelectorButton();
    else if (name == "PressRestartButton") PressRestartButton();
    else if (name == "PressNextLevelButton") PressNextLevelButton();
    else if (name == "PressTutorialButton") PressTutorialButton();
    else if (name == "PressCloseTutorialButton") PressCloseTutorialButton();
    else if (name == "ClickDailyPlay") ClickDailyPlay();
    else if (name == "ClickDailyHowTo") ClickDailyHowTo();
    else if (name == "ClickSkipeGame") ClickSkipeGame();
    else return false;
    return true;
}

// --- names ---

std::string_view LayerName(XX_Layer layer) {
    switch (layer) {
        case XX_Layer::LevelSelector: return "LevelSelector";
        case XX_Layer::Tutorial: return "Tutorial";
        case XX_Layer::Game: return "Game";
    }
    // Reached only by a value outside the enum. The switch has no default, which lets the compiler
    // warn when a new layer is not named here.
    return "?";
}

std::string_view ActionName(XX_Action action) {
    switch (action) {
        case XX_Action::OpenLevel: return "OpenLevel";
        case XX_Action::CloseLevel: return "CloseLevel";
        case XX_Action::RestartLevel: return "RestartLevel";
        case XX_Action::NextLevel: return "NextLevel";
        case XX_Action::OpenTutorial: return "OpenTutorial";
        case XX_Action::CloseTutorial: return "CloseTutorial";
    }
    return "?";
}

TemplateOptions OptionsForCategory(GameCategory category) {
    TemplateOptions o;
    o.lock = LevelLockOf(category);
    // The one category that skips the default opening; the others keep the start option
    // TemplateOptions begins with. A game may still change the returned options.
    if (category == GameCategory::Coordination) o.start = StartOfPlay::AtOnce;
    return o;
}

}  // namespace mentis::games
