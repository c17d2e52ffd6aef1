#include "games/memory/FindTheNew/FindTheNewGame.h"

#include "games/memory/FindTheNew/FN_GameManager.h"

namespace mentis::games {

TemplateOptions FindTheNewOptions() {
    TemplateOptions options = OptionsForCategory(kFindTheNewGame.entry.category);
    options.phases = {.playing = static_cast<int>(FN_InGameStatus::Playing),
                      .tutorialOpened = static_cast<int>(FN_InGameStatus::TutorialOpened),
                      .showTime = static_cast<int>(FN_InGameStatus::ShowTime)};
    // The reset clip is played by the board once its curves hold the level's values.
    options.playResetClip = false;
    return options;
}

}  // namespace mentis::games
