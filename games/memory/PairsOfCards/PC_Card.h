#pragma once
// One card of the board. Its turn animations ("PC_CardTurn", "PC_CardTurnReverse") squash it
// and raise SetCard or SetReverse at the moment it is edge-on, then AnimationEnded.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "games/memory/PairsOfCards/PC_Level.h"

namespace engine {
class Animation;
class Image;
struct Sprite;
}  // namespace engine

namespace mentis::games {

class PC_GameManager;

class PC_Card : public engine::Behaviour<PC_Card>, public engine::IPointerClickHandler {
public:
    static constexpr const char* kTurnClip = "PC_CardTurn";
    static constexpr const char* kTurnReverseClip = "PC_CardTurnReverse";

    std::shared_ptr<engine::Sprite> reverseSprite_;
    std::shared_ptr<engine::Sprite> cardSprite_;
    engine::Ref<engine::Animation> animator_;
    engine::Ref<engine::Image> image_;
    int imageIndex_ = 0;  // the pair number: two cards match when theirs are equal
    int index_ = -1;      // the card's place on the board
    PC_CardStatus status_ = PC_CardStatus::Hidden;
    bool isAnimating_ = false;
    bool isGreyscale_ = false;

    // The controller its taps go to; unset: the live controller.
    engine::Ref<PC_GameManager> controller_;

    // The card's tap, forwarded to the controller when the card is face down.
    void PressCard();
    void ShowCard();
    void HideCard();

    // Events of the turn animations.
    void SetCard();
    void SetReverse();
    void AnimationEnded();

    void OnPointerClick(engine::PointerEventData&) override { PressCard(); }
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Awake() override;

private:
    void Turn(bool toFace);
};

}  // namespace mentis::games
