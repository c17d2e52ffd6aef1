#pragma once
// The menu component of the older game grid: hands its settings panel and grid container to the
// hub, and forwards its rate, more-games, settings and daily buttons.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace mentis {

class Menu : public engine::Behaviour<Menu> {
public:
    engine::Ref<engine::GameObject> Settings;
    engine::Ref<engine::GameObject> gamesContainer_;
    engine::Ref<engine::GameObject> androidButtons_;
    engine::Ref<engine::GameObject> iOSButtons_;

    void PressRateButton();
    void PressMoreGamesButton();
    void PressSettingsButton();
    void PressDaily();

protected:
    void Start() override;
};

}  // namespace mentis
