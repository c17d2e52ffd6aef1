/*
 * Plays the hand's part in a tutorial demo: named messages swap the sprite on Hand between raised
 * and lowered. Any other name returns false, so a derived script can tell which events were not
 * handled here.
 */
#include "games/common/TutorialScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace mentis::games {

void XX_TutorialScript::Awake() {
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->Rebind();
}

void XX_TutorialScript::HandFingerUp() {
    if (engine::Image* hand = Hand.get()) hand->setSprite(HandUpSprite);
}

void XX_TutorialScript::HandFingerDown() {
    if (engine::Image* hand = Hand.get()) hand->setSprite(HandDownSprite);
}

bool XX_TutorialScript::HandleMessage(std::string_view name, const engine::MessageArg&) {
    // Both names count as handled even when Hand is empty.
    if (name == "HandFingerUp") HandFingerUp();
    else if (name == "HandFingerDown") HandFingerDown();
    else return false;
    return true;
}

}  // namespace mentis::games
