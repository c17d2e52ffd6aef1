/*
 * Shows one picture of the grid and hands its tap on. A card passes only its index to the
 * controller, whose board judges the tap; the new status comes back through SetStatus, which
 * changes the background. The overlay's script turns its two events into the swap to the play grid
 * and its own switch-off.
 */
#include "games/memory/FindTheNew/FN_Card.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "games/memory/FindTheNew/FN_GameManager.h"

namespace mentis::games {

FN_GameManager* FN_Card::controller() const {
    FN_GameManager* c = controller_.get();
    return c ? c : FN_GameManager::Get();
}

void FN_Card::Initialize(FN_GameManager* controller, int index, std::shared_ptr<engine::Sprite> picture, bool isShown) {
    controller_ = controller;
    index_ = index;
    isShown_ = isShown;
    // Has to be found before SetStatus below, which sets no background without it.
    bgImage_ = gameObject()->GetComponent<engine::Image>();
    if (engine::Image* image = image_.get()) image->setSprite(std::move(picture));
    SetStatus(FN_CardStatus::Normal);
    // A second Initialize refreshes the card but must not subscribe again, or one tap would call
    // PressCard twice.
    if (clickBound_) return;
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        engine::Ref<FN_Card> self(this);
        button->onClick.Subscribe(
            [self] {
                if (FN_Card* card = self.get()) card->PressCard();
            },
            this);
        clickBound_ = true;
    }
}

void FN_Card::SetStatus(FN_CardStatus status) {
    status_ = status;
    engine::Image* bg = bgImage_.get();
    if (!bg) return;
    switch (status) {
        case FN_CardStatus::Normal: bg->setSprite(normalBG); break;
        case FN_CardStatus::Solved: bg->setSprite(greenBG); break;
        case FN_CardStatus::Failed: bg->setSprite(redBG); break;
    }
}

void FN_Card::PressCard() {
    FN_GameManager* c = controller();
    // Memorise cards are bound to taps as well; the phase test holds them back until Playing.
    if (!c || status_ != FN_CardStatus::Normal || !c->canPressCard() || c->phase() != FN_InGameStatus::Playing)
        return;
    c->PressCard(index_);
}

bool FN_BlueFadeScript::HandleMessage(std::string_view name, const engine::MessageArg&) {
    if (name == "GoToGame") {
        if (FN_GameManager* c = FN_GameManager::Get()) c->ChangeToGame();
    } else if (name == "Disable") {
        gameObject()->SetActive(false);
    } else {
        return false;
    }
    return true;
}

}  // namespace mentis::games
