/*
 * Maps event names to controller calls, preferring the controller set in controller_ over the live
 * Instance; with neither, the message returns false, and an unrecognised name returns whatever
 * OnBoardAnimationEvent answers.
 */
#include "games/common/AnimationFunctions.h"

#include "games/common/GameController.h"

namespace mentis::games {

bool XX_AnimationFunctions::HandleMessage(std::string_view name, const engine::MessageArg&) {
    GameController* c = controller_.get();
    if (!c) c = GameController::Instance;
    if (!c) return false;
    if (name == "GenerateNewPanel") c->GenerateGamePanel();
    else if (name == "SetPlayingStatus") c->SetPlayingStatus();
    else if (name == "StartPercentageAnimation") c->StartPercentageAnimation();
    else return c->OnBoardAnimationEvent(name);
    return true;
}

}  // namespace mentis::games
