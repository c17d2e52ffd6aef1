/*
 * Turns the fade overlay's named messages into calls: ChangeLayer has the assigned or live
 * controller perform its stored action, and Disable deactivates the overlay, which also ends the
 * controller's input block.
 */
#include "games/common/FadeFunctions.h"

#include "engine/core/GameObject.h"
#include "games/common/GameController.h"

namespace mentis::games {

void XX_FadeFunctions::ChangeLayer() {
    GameController* c = controller_.get();
    if (!c) c = GameController::Instance;
    if (c) c->ChangeLayerFromFade();
}

void XX_FadeFunctions::Disable() { gameObject()->SetActive(false); }

bool XX_FadeFunctions::HandleMessage(std::string_view name, const engine::MessageArg&) {
    if (name == "ChangeLayer") ChangeLayer();
    else if (name == "Disable") Disable();
    else return false;
    return true;
}

}  // namespace mentis::games
