#pragma once
// Events of a game's own fade overlay: ChangeLayer when the overlay covers the screen (the
// controller performs its stored change), Disable at the end (the overlay switches itself off).
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mentis::games {

class GameController;

class XX_FadeFunctions : public engine::Behaviour<XX_FadeFunctions> {
public:
    // The controller the overlay belongs to; when unset, the live controller.
    engine::Ref<GameController> controller_;

    void ChangeLayer();
    void Disable();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace mentis::games
