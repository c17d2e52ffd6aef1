/*
 * Turns the named events of the demo clip into sprite changes on the four card images.
 * HandleMessage takes the name apart, CardFront and CardBack find the image through Card and set
 * its picture, and SetReverses lays all four face down for a new pass. A name that fits none of
 * these goes on to the base script.
 */
#include "games/memory/PairsOfCards/PC_TutorialScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace mentis::games {

void PC_TutorialScript::Awake() {
    if (engine::GameObject* tap = Tap.get()) tap->SetActive(false);
    XX_TutorialScript::Awake();
}

engine::Image* PC_TutorialScript::Card(int n) const {
    switch (n) {
        case 1: return Card1.get();
        case 2: return Card2.get();
        case 3: return Card3.get();
        case 4: return Card4.get();
        default: return nullptr;
    }
}

void PC_TutorialScript::CardFront(int n) {
    if (engine::Image* card = Card(n)) card->setSprite(n == 1 || n == 4 ? Figure1Sprite : Figure2Sprite);
}

void PC_TutorialScript::CardBack(int n) {
    if (engine::Image* card = Card(n)) card->setSprite(ReverseSprite);
}

void PC_TutorialScript::SetReverses() {
    for (int n = 1; n <= 4; ++n) CardBack(n);
    if (engine::GameObject* tap = Tap.get()) tap->SetActive(false);
}

bool PC_TutorialScript::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    // "Card_<n>_Front" and "Card_<n>_Back", n from 1 to 4.
    constexpr std::string_view kCard = "Card_";
    // The length test makes sure that a character stands after the prefix before it is read.
    // "Card_3_Front" gives the digit '3' and the side "_Front"; "Card_5_Back" fails the range test
    // and goes on to the base class.
    if (name.size() > kCard.size() + 1 && name.substr(0, kCard.size()) == kCard) {
        const char digit = name[kCard.size()];
        const std::string_view side = name.substr(kCard.size() + 1);
        if (digit >= '1' && digit <= '4' && (side == "_Front" || side == "_Back")) {
            if (side == "_Front") CardFront(digit - '0');
            else CardBack(digit - '0');
            return true;
        }
    }
    if (name == "SetReverses") {
        SetReverses();
        return true;
    }
    return XX_TutorialScript::HandleMessage(name, arg);
}

}  // namespace mentis::games
