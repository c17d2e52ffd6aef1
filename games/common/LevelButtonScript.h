#pragma once
// One button of a game's level selector: the level's code, its face (locked, unlocked,
// completed) and, once it has a score, the score text and a coloured bar.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis::games {

class GameController;
struct XX_Level;

class XX_LevelButtonScript : public engine::Behaviour<XX_LevelButtonScript> {
public:
    engine::Ref<engine::Image> buttonImage_;
    engine::Ref<engine::Label> levelCode_;
    engine::Ref<engine::Label> levelScore_;
    engine::Ref<engine::GameObject> scoreBar_;
    engine::Ref<engine::GameObject> bar_;  // carries the bar's image
    std::shared_ptr<engine::Sprite> lockedSprite_, unlockedSprite_, completedSprite_;
    engine::Color minColor_{0.84f, 0.2352f, 0.168f, 1};
    engine::Color mediumColor_{1, 0.9283f, 0.14f, 1};
    engine::Color maxColor_{0.3559f, 1, 0.31f, 1};
    engine::Color darkerNumber_{1, 1, 1, 0.698f};
    std::shared_ptr<XX_Level> levelInfo_;

    // Stores the level, shows its code and draws the button. The controller is the one whose
    // selector holds the button (the live controller when null).
    void Initialize(std::shared_ptr<XX_Level> levelInfo, GameController* controller = nullptr);
    void SetButton();
    void PressLevelButton();

    GameController* controller() const;

private:
    engine::Ref<GameController> controller_;
    bool clickBound_ = false;
};

}  // namespace mentis::games
