/*
 * Holds the parts of the grid buttons that need the hub, the text table or the engine's image and
 * label types. The inline Initialize methods in the header set a button's game and then call the
 * helpers here to change its icon and caption. A press on a memory button goes on to the hub,
 * which decides what to open.
 */
#include "core/legacy/GameButtonScripts.h"

#include "core/GameManager.h"
#include "core/GameTextsContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {

namespace legacy {
std::shared_ptr<engine::Sprite> GameIconSprite(std::string_view gameName) {
    const std::string path = "GameIcons/" + std::string(gameName);
    auto file = engine::Resources::SpriteFile(path);
    if (!file) {
        engine::Log::info("Grid: no picture '" + path + "'; the button shows its default icon");
        return nullptr;
    }
    return engine::SpriteCache::Load(*file);
}

std::string TextInHubLanguage(const std::string& code) {
    const GameManager* gm = GameManager::Instance;
    const GameTextsContainer* table = GameTextsContainer::Instance;
    // Without a hub or text table the code itself is returned, so the caption is not left blank.
    if (!gm || !table) return code;
    return table->texts_.GetText(gm->language_, code);
}
}  // namespace legacy

template <class D, class G, G P, G C>
void GameButtonBase<D, G, P, C>::ShowIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* icon = gameIcon_.get()) icon->setSprite(std::move(sprite));
}

template <class D, class G, G P, G C>
void GameButtonBase<D, G, P, C>::ShowCaption(bool show) {
    if (engine::GameObject* caption = comingSoonText_.get()) caption->SetActive(show);
}

template <class D, class G, G P, G C>
void GameButtonBase<D, G, P, C>::SetCaption(const std::string& text) {
    engine::GameObject* caption = comingSoonText_.get();
    // InitializeCrossPromo sets the text before it shows the caption, so the label search has to
    // include inactive objects.
    engine::Label* label = caption ? caption->GetComponentInChildren<engine::Label>(true) : nullptr;
    if (label) label->setText(text);
}

// The helper bodies are in this file, but the header's inline methods call them. Each button kind
// therefore needs its instantiation here; a new one without it fails to link.
template class GameButtonBase<GameButtonScript, MemoryGames, MemoryGames::ComingSoon, MemoryGames::CrossPromotion>;
template class GameButtonBase<ATT_GameButtonScript, AttentionCategoryGames, AttentionCategoryGames::ComingSoon,
                              AttentionCategoryGames::CrossPromotion>;
template class GameButtonBase<COO_GameButtonScript, CoordinationGames, CoordinationGames::ComingSoon,
                              CoordinationGames::CrossPromotion>;

void GameButtonScript::PressGameButton() {
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        engine::Log::error("Grid: no hub object; the button does nothing");
        return;
    }
    // Only a cross-promotion button passes an address; for a game the hub gets an empty string.
    gm->PressGameButton(game_, game_ == MemoryGames::CrossPromotion ? promo_URL_android : std::string());
}

}  // namespace mentis
