#pragma once
// The controller every game scene has: it owns the level selector, the tutorial and the game
// screens, changes between them through the game's own fade, builds and runs the current level,
// keeps the play time, and talks to the hub for sounds, texts, banners, interstitials, the daily
// run and the guided first-launch test.
//
// A game derives from GameControllerOf<Its_GameManager, Its_Level>, sets its identity and options
// in its constructor and fills in the hooks below; its scene builder calls BuildTemplateScene and
// then fills the board.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalog/GameEntry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "games/common/LevelLoader.h"
#include "games/common/PlayClock.h"
#include "games/common/TemplateOptions.h"
#include "games/common/TemplateTypes.h"

namespace engine {
class Animation;
class AudioClip;
class GameObject;
class Label;
class ScrollRect;
}  // namespace engine

namespace mentis {
class Ctrl_FinRonda;
class GameManager;
}  // namespace mentis

namespace mentis::games {

class GameController : public engine::Component {
public:
    // The live controller: set on creation, a later controller takes the slot.
    static inline GameController* Instance = nullptr;

    GameController();
    GameController(const GameController&) = default;
    ~GameController() override;

    // Who the game is: its catalogue entry (scene name, prefix, category and the rules of its keys).
    const GameEntry& identity() const { return identity_; }
    const TemplateOptions& options() const { return options_; }

    // --- scene values (the scaffold sets them; a game's scene may replace any) ---
    engine::Ref<XX_LevelLoader> levelLoader_;
    engine::Ref<engine::GameObject> LevelSelector, Tutorial, Game;
    engine::Ref<engine::GameObject> levelsContainer_;
    engine::Ref<engine::GameObject> levelButtonPrefab_;
    engine::Ref<engine::ScrollRect> levelScroll_;
    engine::Ref<engine::GameObject> inGameTutotialButton;
    engine::Ref<engine::GameObject> HomeButton;
    engine::Ref<engine::GameObject> levelName;
    engine::Ref<engine::Label> levelLabel_;
    std::shared_ptr<XX_Level> currentLevel_;
    engine::Ref<engine::Label> levelCompletedText_, scoreText_;
    engine::Ref<engine::GameObject> FadeInOut;
    engine::Ref<engine::GameObject> objInicioDaily;
    engine::Ref<engine::GameObject> botRieniciarNormal, botNextNormal, botNextDaily;
    // The end screen's way back to the selector; hidden in the daily run, whose way on is its Next.
    engine::Ref<engine::GameObject> endLevelsButton_;
    engine::Ref<engine::GameObject> SkipButton;
    // Memorise display: an image with a fill amount and a child "Text".
    engine::Ref<engine::GameObject> showTime_;
    // Get-ready countdown: the ready text, the timer image with a child "Text", the level timer.
    engine::Ref<engine::GameObject> getReadyText_, CountdownTimer_, GameTimer_;
    float getReadyTime_ = 3;
    engine::Ref<engine::Label> finalTimeText_;
    // The board's clip player ("_WinAnimationReset", "_WinAnimation", "_LoseAnimation").
    engine::Ref<engine::Animation> boardAnimation_;
    // End sounds; null takes the hub's EndWinClip_ and EndLoseClip_.
    std::shared_ptr<engine::AudioClip> winClip_, loseClip_;
    // Guided test: the list index of its level, and whether the test runs (read once on creation).
    int _customExperienceLevel = 0;
    bool _isOnCustomExperienceMode = false;

    // --- state the template keeps (games change it through the template's calls) ---
    XX_Layer activeLayer() const { return activeLayer_; }
    int inGameStatus() const { return inGameStatus_; }
    int savedStatus() const { return savedStatus_; }
    bool gameRunning() const { return isGameRunning; }
    int score() const { return score_; }
    XX_Action action() const { return action_; }
    // The level's play time banked so far (the running stretch not included).
    float storedTime() const { return playClock_.storedTime(); }
    const PlayClock& playClock() const { return playClock_; }

    // --- screens ---
    void Initialize(bool fromFade);
    void PopulateLevels();
    void ClearLevelsContainer();
    void FadeToChangeLayer(XX_Action action);
    void ChangeLayerFromFade();
    // Makes the level current, plays the button sound and fades to it. Refused while a change is
    // under way, so a second tap cannot swap the level under the running fade.
    void OpenLevel(std::shared_ptr<XX_Level> levelInfo);
    void SetGameLevelLabel();

    // --- buttons and the back key ---
    void PressHomeButton();
    void PressLevelSelectorButton();
    virtual void PressRestartButton();
    virtual void PressNextLevelButton();
    void PressTutorialButton();
    void PressCloseTutorialButton();
    void ClickDailyPlay();
    void ClickDailyHowTo() { PressTutorialButton(); }
    void ClickSkipeGame();

    // --- play ---
    // Play time in seconds: the banked stretches plus the current one (none while paused).
    float PlayTime() const;

    // --- end of a level ---
    // The one way a level ends, once: the play clock stops, then score (clamped to 0..100),
    // final time, score text, end text, save, unlock, banner hidden, end sound, end animation,
    // the state after the end, and last OnLevelEnded. A second call does nothing.
    void FinishLevel();
    bool levelEnded() const { return levelEnded_; }

    // --- helpers for games ---
    // A text of the table in the hub's language.
    static std::string GetText(std::string_view code);
    void PlayButtonSound();
    void PlayTick();
    void ShowInterstitial();
    static void MostrarBanner(bool show);
    const std::vector<std::shared_ptr<XX_Level>>& levels() const;
    int LevelCount() const { return static_cast<int>(levels().size()); }
    // True while the game's fade runs or the scene is being left: no button acts then.
    bool InputBlocked() const;
    bool fadeRunning() const;

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

    // --- board animation events (XX_AnimationFunctions) ---
    // Builds the next board of a game that makes its boards as an animation asks.
    virtual void GenerateGamePanel() {}
    // Play begins (or goes on) as the board's animation ends: state Playing, the play clock
    // running from now on.
    virtual void SetPlayingStatus();
    virtual void StartPercentageAnimation() {}
    // Any other event of a board animation; false when the game has none of that name.
    virtual bool OnBoardAnimationEvent(std::string_view /*name*/) { return false; }

protected:
    // --- game hooks ---
    // A level record from a table row: the game's fields from 1 on (code_ is filled in after). A
    // row the reader rejects (row.Fail, or a getter that cannot read its field) is left out.
    virtual std::shared_ptr<XX_Level> ParseLevel(LevelRowReader& row);
    // The table's text; by default the resource prefix + "_Levels".
    virtual std::optional<std::string> LevelTableText();
    // The game's own loading after the level list is built (pictures and the like).
    virtual void OnLevelsLoaded() {}
    // Prepares and starts the current level. The template has reset the level's end flag, its
    // score and its play clock before; the default runs the steps below in order, and a game with
    // another order overrides it and calls the steps itself.
    virtual void InitGame();
    // The board of currentLevel_: counters, pieces, the game's own resets.
    virtual void BuildBoard() {}
    // Start option OwnOpening: the game's first phases (routines on this controller).
    virtual void BeginOwnOpening() {}
    virtual void OnPlayStarted() {}
    // The score of the level just played; FinishLevel clamps it to 0..100.
    virtual int ComputeScore() { return score_; }
    // The seconds the final time shows.
    virtual float FinalTimeSeconds() { return PlayTime(); }
    // After FinishLevel's last step (the end animation is playing).
    virtual void OnLevelEnded() {}
    // Per frame on the Game layer, except while the tutorial is open.
    virtual void OnGameFrame() {}
    // After the fade's change has been performed.
    virtual void OnLayerChanged(XX_Action) {}
    virtual void OnTutorialOpened(bool /*duringLevel*/) {}
    virtual void OnTutorialClosed(bool /*duringLevel*/) {}
    // Guided test: the game's own set-up before its fixed level opens.
    virtual void OnGuidedTestSetup() {}
    // InitGame in the daily run: hide the game's further buttons.
    virtual void OnDailyButtons() {}
    // Whether the tutorial button works on the board in this play state.
    virtual bool TutorialAllowedInPhase(int phase) const;
    // Just before the fade's change is performed (a view to switch back, a sound to release).
    virtual void BeforeLevelChange(XX_Action) {}
    // What the daily run records for this game: the score; a game whose score is a real number
    // rounds it half to even (RoundHalfToEven).
    virtual int DailyResult() const { return score_; }

    // --- buttons a game's own Restart or Next may call ---
    // Restart with its sound and fade, without the rate window's turn (the guided test's Restart).
    void RestartWithoutRateCheck();
    // The daily run's slot of this game takes `score` now, the run staying on this game (a 0
    // written when a level starts, so that leaving it early counts as 0).
    void WriteDailyResultNow(int score);
    // A board of a series is complete: the play clock stops (its time banked once), the result
    // banner shows, and after kNextBoardDelay seconds (held while the tutorial is open)
    // `nextBoard` runs if the board still has the input.
    void NextBoardAfterPause(Ctrl_FinRonda* banner, bool success, std::function<void()> nextBoard);
    static constexpr float kNextBoardDelay = 1.5f;

    // --- the steps of InitGame, in the default order ---
    // The board's "_WinAnimationReset" clip (option playResetClip).
    void PlayResetClip();
    // Hides what a cut-short opening left up (memorise and countdown displays, tutorial button).
    void HideOpeningDisplays();
    // The level's start by the start option: the own opening, the countdown, or play at once.
    void BeginLevelByStartOption();
    // The end buttons of the daily run or of normal play (and OnDailyButtons in the daily run).
    void ApplyDailyButtons();

    // --- play ---
    // Starts the get-ready countdown (start option countdown).
    void Countdown();
    // The start of play after the countdown or at once: countdown objects hidden, the play clock
    // started from zero, isGameRunning set, state Playing; then OnPlayStarted.
    virtual void StartPlaying();
    // Starts a phase display (memorise) of `seconds` from now in `phase`.
    void BeginShowTime(int phase, float seconds);
    // The play clock between stretches of play (a board series): pausing banks the stretch once,
    // resuming starts the next one; both are idempotent.
    void PausePlayClock();
    void ResumePlayClock();

    // Identity (the game's catalogue entry) and options; a game sets them in its constructor.
    GameEntry identity_;
    TemplateOptions options_;

    // --- state with invariants: the template's calls keep them ---
    XX_Layer activeLayer_ = XX_Layer::LevelSelector;
    int savedStatus_ = 0;
    // Set when a level starts; cleared only on the way back to the selector.
    bool isGameRunning = false;
    int inGameStatus_ = 0;
    // The result of the last level played; written by FinishLevel.
    int score_ = 0;
    XX_Action action_ = XX_Action::OpenLevel;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AttachLoader();
    // What every level start resets, whatever the game's InitGame does.
    void BeginLevel();
    // A screen change ends the level's timed steps: routines (option) and delayed calls.
    void StopLevelTimers();
    void UpdateCountdown();
    void UpdateShowTime();
    // Shows the digit of r seconds left and ticks when it changes.
    void ShowDigit(engine::GameObject* display, float remaining, float total);
    bool RateWindowFirst();
    void ReportDailyResult(int score);
    void HandleBackKey();
    void SetSelectorInput(bool on);
    void RestoreTimeScale();
    void PrintFinalTimeText(int seconds);
    void PrintFinalScore();
    void PrintEndText();
    // Stores the best of the new score and the level's record; the record takes the result.
    void SaveLevelResult();
    void UnlockNextLevel();
    void PlayEndSound();
    void PlayEndAnimation();
    engine::Routine BoardPause(std::function<void()> nextBoard);

    PlayClock playClock_;
    // Set while the tutorial holds the play clock it paused.
    bool tutorialPausedClock_ = false;
    // The start of the running countdown or memorise display.
    float phaseStart_ = 0;
    bool levelEnded_ = false;
    bool leaving_ = false;
    bool dailyReported_ = false;
    bool tutorialDuringLevel_ = false;
    bool timeScaleZeroed_ = false;
    int lastDigit_ = -1;
    float showTimeLength_ = 0;
    // The run index this game was loaded for; its result goes into that slot only.
    int dailyIndexAtLoad_ = -1;
    // The slot WriteDailyResultNow wrote (-1: none).
    int dailyWrittenAt_ = -1;
};

// Typed access for a game: its own controller type and level record.
template <class Derived, class Level = XX_Level>
class GameControllerOf : public engine::Behaviour<Derived, GameController> {
public:
    static Derived* Get() { return dynamic_cast<Derived*>(GameController::Instance); }
    Level* level() const { return static_cast<Level*>(this->currentLevel_.get()); }
};

}  // namespace mentis::games
