#pragma once
// Events of FindTheNew's tutorial demo: two pictures to memorise, then a grid of four where the
// hand finds the two new ones (the flower and the sneaker), whose cards turn green.
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "games/common/TutorialScript.h"

namespace engine {
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis::games {

class FN_TutorialScript : public engine::Behaviour<FN_TutorialScript, XX_TutorialScript> {
public:
    std::shared_ptr<engine::Sprite> greenBG_, normalBG_;
    engine::Ref<engine::Image> florImage_, zapatoImage_;  // backgrounds of the two new demo cards
    engine::Ref<engine::Image> blueFade;
    engine::Ref<engine::Label> instructionsText;
    engine::Ref<engine::GameObject> ShownCardsGP, PlayCardsGP;

    void SetMemorizeText();
    void SetOtherText();
    void ResetAll();
    void InitTutorial();
    void ChangeToGame() { SetOtherText(); }
    void SetFlorGreen();
    void SetZapatoGreen();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace mentis::games
