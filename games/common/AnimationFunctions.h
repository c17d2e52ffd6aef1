#pragma once
// Events of a game's board animations, forwarded to its controller: GenerateNewPanel,
// SetPlayingStatus and StartPercentageAnimation by name, and any other event to the controller's
// OnBoardAnimationEvent.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mentis::games {

class GameController;

class XX_AnimationFunctions : public engine::Behaviour<XX_AnimationFunctions> {
public:
    // The controller the board belongs to; when unset, the live controller.
    engine::Ref<GameController> controller_;

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace mentis::games
