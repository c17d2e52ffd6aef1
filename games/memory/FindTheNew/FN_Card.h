#pragma once
// One picture of a FindTheNew grid: the picture over a card background that turns green for a
// new picture found and red for an old one tapped.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace mentis::games {

enum class FN_CardStatus : int;
class FN_GameManager;

class FN_Card : public engine::Behaviour<FN_Card> {
public:
    engine::Ref<engine::Image> bgImage_;  // found when the card is made
    engine::Ref<engine::Image> image_;    // the picture
    int index_ = 0;
    FN_CardStatus status_{};
    bool isShown_ = false;  // the picture belonged to the memorise set
    std::shared_ptr<engine::Sprite> normalBG, greenBG, redBG;

    // Makes the card a picture of `controller`'s grid at `index`, Normal, and binds its tap.
    void Initialize(FN_GameManager* controller, int index, std::shared_ptr<engine::Sprite> picture, bool isShown);
    void SetStatus(FN_CardStatus status);
    // The card's tap: only a Normal card while the controller takes taps in play.
    void PressCard();

    FN_GameManager* controller() const;

private:
    engine::Ref<FN_GameManager> controller_;
    bool clickBound_ = false;
};

// Events of the overlay that covers the board while the play grid replaces the memorised
// pictures: GoToGame while it covers the board, Disable at its end.
class FN_BlueFadeScript : public engine::Behaviour<FN_BlueFadeScript> {
public:
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace mentis::games
