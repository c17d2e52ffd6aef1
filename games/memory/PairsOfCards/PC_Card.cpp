/*
 * Turns one card between its picture and its reverse. ShowCard and HideCard set the status at
 * once, while the sprite changes later, when the clip's events reach HandleMessage as SetCard or
 * SetReverse; AnimationEnded then clears the animating flag. Taps run the other way, from
 * PressCard to the controller, which decides whether the card turns.
 */
#include "games/memory/PairsOfCards/PC_Card.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "games/memory/PairsOfCards/PC_GameManager.h"

namespace mentis::games {

void PC_Card::Awake() {
    animator_ = gameObject()->GetComponent<engine::Animation>();
    image_ = gameObject()->GetComponent<engine::Image>();
}

void PC_Card::PressCard() {
    // The status changes when a turn starts, so a card still turning up already drops further
    // taps.
    if (status_ != PC_CardStatus::Hidden) return;
    PC_GameManager* gm = controller_.get();
    if (!gm) gm = PC_GameManager::Get();
    if (gm) gm->PressCard(*this);
}

void PC_Card::ShowCard() {
    Turn(true);
    status_ = PC_CardStatus::Shown;
}

void PC_Card::HideCard() {
    Turn(false);
    status_ = PC_CardStatus::Hidden;
}

void PC_Card::Turn(bool toFace) {
    isAnimating_ = true;
    engine::Animation* anim = animator_.get();
    if (!anim || !anim->Play(toFace ? kTurnClip : kTurnReverseClip)) {
        // Without its animation the card still has to change face.
        if (toFace) SetCard();
        else SetReverse();
        AnimationEnded();
    }
}

void PC_Card::SetCard() {
    if (engine::Image* image = image_.get()) {
        image->setSprite(cardSprite_);
        image->setGreyscale(isGreyscale_);
    }
}

void PC_Card::SetReverse() {
    if (engine::Image* image = image_.get()) {
        image->setSprite(reverseSprite_);
        // The reverse is drawn in colour even when the card's face is greyscale.
        image->setGreyscale(false);
    }
}

void PC_Card::AnimationEnded() { isAnimating_ = false; }

bool PC_Card::HandleMessage(std::string_view name, const engine::MessageArg&) {
    if (name == "SetCard") SetCard();
    else if (name == "SetReverse") SetReverse();
    else if (name == "AnimationEnded") AnimationEnded();
    else if (name == "PressCard") PressCard();
    else return false;
    return true;
}

}  // namespace mentis::games
