#pragma once
// Events of PairsOfCards' tutorial demo: four cards holding two pairs (cards 1 and 4, cards 2
// and 3), turned by the demo hand.
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "games/common/TutorialScript.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace mentis::games {

class PC_TutorialScript : public engine::Behaviour<PC_TutorialScript, XX_TutorialScript> {
public:
    std::shared_ptr<engine::Sprite> ReverseSprite, Figure1Sprite, Figure2Sprite;
    engine::Ref<engine::GameObject> Tap;
    engine::Ref<engine::Image> Card1, Card2, Card3, Card4;

    // Card n shows its face: cards 1 and 4 the first figure, cards 2 and 3 the second.
    void CardFront(int n);
    void CardBack(int n);
    void SetReverses();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Awake() override;

private:
    engine::Image* Card(int n) const;
};

}  // namespace mentis::games
