/*
 * Sets the options under which the shared game template runs this game, starting from the defaults
 * of the game's category.
 */
#include "games/memory/PairsOfCards/PairsOfCardsGame.h"

#include "games/memory/PairsOfCards/PC_Level.h"

namespace mentis::games {

TemplateOptions PairsOfCardsOptions() {
    // The category's defaults have to be taken first, because the assignments below overwrite
    // single fields. A field not named here keeps the category's value.
    TemplateOptions options = OptionsForCategory(kPairsOfCardsGame.entry.category);
    options.start = StartOfPlay::OwnOpening;
    options.interstitial = InterstitialCall::ShowInterstitial;
    options.backKeyInDailyRun = false;
    options.endTexts = EndTextFamily::P;
    options.lock = LevelLock::Open;
    options.stopRoutinesOnChange = true;
    options.levelList = LevelListOnReturn::NewLoader;
    options.guidedTest = true;
    options.skipButton = false;
    options.setFadesCameras = true;
    options.stopMusicAtEnd = true;
    options.phases = {.playing = PC_InGameStatus::Playing,
                      .tutorialOpened = PC_InGameStatus::TutorialOpened,
                      .showTime = PC_InGameStatus::ShowTime};
    return options;
}

}  // namespace mentis::games
