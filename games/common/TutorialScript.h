#pragma once
// Events of a tutorial screen's demo animation. Every game's demo lifts and lowers a hand; games
// derive their own script for their further events and call this one for the rest.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace mentis::games {

class XX_TutorialScript : public engine::Behaviour<XX_TutorialScript> {
public:
    engine::Ref<engine::Image> Hand;
    std::shared_ptr<engine::Sprite> HandUpSprite;
    std::shared_ptr<engine::Sprite> HandDownSprite;

    void HandFingerUp();
    void HandFingerDown();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    // The demo starts again from its first pose each time the screen is made.
    void Awake() override;
};

}  // namespace mentis::games
