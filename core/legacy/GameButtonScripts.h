#pragma once
// Buttons of the older flat game grid: one kind per category list. Only the memory one opens its
// game (through the hub); the attention and coordination ones ignore presses.
#include <memory>
#include <string>

#include "core/legacy/LegacyGames.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace mentis {

namespace legacy {
// The picture "GameIcons/<name>", or null when there is none (quietly: a fallback exists).
std::shared_ptr<engine::Sprite> GameIconSprite(std::string_view gameName);
// The text of a code in the hub's language.
std::string TextInHubLanguage(const std::string& code);
}  // namespace legacy

template <class Derived, class Game, Game kPlaceholder, Game kCrossPromotion>
class GameButtonBase : public engine::Behaviour<Derived> {
public:
    static constexpr Game kComingSoonValue = kPlaceholder;
    static constexpr Game kCrossPromotionValue = kCrossPromotion;

    Game game_ = kPlaceholder;
    std::shared_ptr<engine::Sprite> gameIconSprite_;
    std::shared_ptr<engine::Sprite> defaultIconSprite_;
    engine::Ref<engine::Image> gameIcon_;
    engine::Ref<engine::GameObject> comingSoonText_;  // with a label: placeholders and cross-promotion
    std::string promo_URL_android;
    std::string promo_URL_iOS;

    void Initialize(Game game) {
        game_ = game;
        gameIconSprite_ = legacy::GameIconSprite(GameName(game));
        if (!gameIconSprite_) gameIconSprite_ = defaultIconSprite_;
        ShowIcon(gameIconSprite_);
        ShowCaption(false);
    }
    void InitializeFakeButton(std::shared_ptr<engine::Sprite> image) {
        game_ = kPlaceholder;
        ShowIcon(std::move(image));
        ShowCaption(true);
    }
    void InitializeCrossPromo(std::shared_ptr<engine::Sprite> iconImage, const std::string& androidURL,
                              const std::string& iosURL, const std::string& nameCode) {
        game_ = kCrossPromotion;
        promo_URL_android = androidURL;
        promo_URL_iOS = iosURL;
        ShowIcon(std::move(iconImage));
        SetCaption(legacy::TextInHubLanguage(nameCode));
        ShowCaption(true);
    }

private:
    void ShowIcon(std::shared_ptr<engine::Sprite> sprite);
    void ShowCaption(bool show);
    void SetCaption(const std::string& text);
};

class GameButtonScript
    : public GameButtonBase<GameButtonScript, MemoryGames, MemoryGames::ComingSoon, MemoryGames::CrossPromotion> {
public:
    // Asks the hub to open the game; a cross-promotion button passes its Android address.
    void PressGameButton();
};

class ATT_GameButtonScript
    : public GameButtonBase<ATT_GameButtonScript, AttentionCategoryGames, AttentionCategoryGames::ComingSoon,
                            AttentionCategoryGames::CrossPromotion> {
public:
    void PressGameButton() {}
};

class COO_GameButtonScript
    : public GameButtonBase<COO_GameButtonScript, CoordinationGames, CoordinationGames::ComingSoon,
                            CoordinationGames::CrossPromotion> {
public:
    void PressGameButton() {}
};

}  // namespace mentis
