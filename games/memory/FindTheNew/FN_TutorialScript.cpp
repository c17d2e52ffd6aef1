/*
 * Turns the named events of the demo clip into changes of the instruction text and of two card
 * backgrounds. HandleMessage is the way in: it runs the method for a name it knows and passes
 * other names on to the base script. InitTutorial undoes what the previous pass of the loop left
 * behind.
 */
#include "games/memory/FindTheNew/FN_TutorialScript.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "games/common/GameController.h"

namespace mentis::games {

namespace {
void ShowSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* i = image.get()) i->setSprite(sprite);
}
}  // namespace

void FN_TutorialScript::SetMemorizeText() {
    if (engine::Label* text = instructionsText.get()) text->setText(GameController::GetText("TC_memorize"));
}

void FN_TutorialScript::SetOtherText() {
    if (engine::Label* text = instructionsText.get()) text->setText(GameController::GetText("FN_tapnew"));
}

void FN_TutorialScript::ResetAll() {
    ShowSprite(florImage_, normalBG_);
    ShowSprite(zapatoImage_, normalBG_);
}

// The clip fires this at time 0. Without it the next pass would open with both cards still green
// and the tap instruction showing.
void FN_TutorialScript::InitTutorial() {
    SetMemorizeText();
    ResetAll();
}

void FN_TutorialScript::SetFlorGreen() { ShowSprite(florImage_, greenBG_); }

void FN_TutorialScript::SetZapatoGreen() { ShowSprite(zapatoImage_, greenBG_); }

bool FN_TutorialScript::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "SetMemorizeText") SetMemorizeText();
    else if (name == "SetOtherText") SetOtherText();
    else if (name == "ResetAll") ResetAll();
    else if (name == "InitTutorial") InitTutorial();
    else if (name == "ChangeToGame") ChangeToGame();
    else if (name == "SetFlorGreen") SetFlorGreen();
    else if (name == "SetZapatoGreen") SetZapatoGreen();
    else return XX_TutorialScript::HandleMessage(name, arg);
    return true;
}

}  // namespace mentis::games
