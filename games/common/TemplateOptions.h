#pragma once
// The points where the games differ from one another inside the shared template. Each game fills
// one of these in its controller's constructor; a point it leaves alone keeps the first option.
#include <vector>

#include "games/common/EndOfLevel.h"
#include "games/common/LevelButton.h"
#include "games/common/TemplateTypes.h"

namespace mentis::games {

// How a level starts once its board is built.
enum class StartOfPlay {
    OwnOpening,  // the game's own first phases (a memorise phase, an explanation)
    Countdown,   // the get-ready countdown, then the start of play
    AtOnce,      // play starts as the board is built
};

// Which of the hub's two interstitial calls the game makes when a level is left.
enum class InterstitialCall { ShowInterstitial, MostrarIntersticial };

// How the level list is rebuilt on the way back to the selector.
enum class LevelListOnReturn {
    NewLoader,  // a fresh loader replaces the old one
    Reload,     // the one loader reads the table and the records again
};

enum class SelectorScroll {
    ByChange,             // the screen changes disable and enable the selector's scroll view
    ByGame,               // the game sets it itself after InitGame or Initialize
    SelectorSwitchedOff,  // the selector screen is switched off on OpenLevel and on again on return
};

enum class TutorialTime {
    Banked,                  // play time stops while the tutorial is open during a level
    NotBanked,               // the game keeps no play time
    BankedAndTimeScaleZero,  // banked, and the engine time scale is 0 while it is open
};

// The game's own play states the template has to know. -1 marks a state the game does not have.
struct PhaseValues {
    int playing = 1;
    int tutorialOpened = 3;
    int countdown = -1;  // the get-ready countdown runs in this state
    int showTime = -1;   // the memorise display runs in this state
    int afterEnd = -1;   // the state set when the level ends (-1: left as the game set it)
};

struct TemplateOptions {
    StartOfPlay start = StartOfPlay::OwnOpening;
    // The daily buttons and the banner come before the start of play instead of after it.
    bool bannerFirst = false;
    InterstitialCall interstitial = InterstitialCall::ShowInterstitial;
    bool backKeyInDailyRun = false;  // false: the back key is ignored during the daily run
    EndTextFamily endTexts = EndTextFamily::P;
    int familyTBar = kTapColorsBar;  // family T: the score from which the pass texts show
    LevelLock lock = LevelLock::Open;  // whether a level button opens a locked level
    bool stopRoutinesOnChange = true;
    LevelListOnReturn levelList = LevelListOnReturn::NewLoader;
    SelectorScroll scroll = SelectorScroll::ByChange;
    // Play states besides Playing in which the tutorial button works on the board.
    std::vector<int> tutorialAlsoDuring;
    TutorialTime tutorialTime = TutorialTime::Banked;
    // With the zero time scale: closing sets it back to 1 only while a level runs (otherwise always).
    bool timeScaleBackOnlyWhileRunning = false;
    bool guidedTest = false;  // takes part in the guided first-launch test
    bool firstRunTutorial = true;  // the first launch of the game opens its tutorial
    bool skipButton = false;  // offers the skip button in the daily run
    bool setFadesCameras = true;
    bool updatePlayedGamesProperty = false;

    // --- end of a level ---
    bool showsFinalTime = false;
    int winSoundAbove = 50;  // the win sound plays for a score above this
    bool hasLoseAnimation = false;
    int loseAnimationAtOrBelow = 50;
    bool playResetClip = true;  // InitGame plays the board's "_WinAnimationReset" clip
    bool stopMusicAtEnd = false;  // the music fades out as the level ends, before the end sound
    float getReadyTime = 3;

    PhaseValues phases;
};

// The defaults of a category: the lock rule (memory, visuospatial and coordination open any level;
// reasoning and attention only unlocked ones), and the coordination games start at once.
TemplateOptions OptionsForCategory(GameCategory category);

}  // namespace mentis::games
