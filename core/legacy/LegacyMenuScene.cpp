/*
 * Builds the older flat menu: the hub object, a canvas with title, buttons and an empty grid, two
 * hidden button templates and the settings panel. The grid is filled later, when LegacyGrid
 * starts: it picks the games, gives the hub the templates and lets the hub copy one button per
 * game. Each copy then gets its game from the hub, and its caption reads the game from the button
 * when it starts. Other taps go to Menu through weak handles.
 */
#include "core/legacy/LegacyMenuScene.h"

#include "core/GameManager.h"
#include "core/HubObject.h"
#include "core/SetText.h"
#include "core/UiBuild.h"
#include "core/catalog/GameCatalog.h"
#include "core/legacy/GameButtonScripts.h"
#include "core/legacy/Menu.h"
#include "core/menu/MenuArt.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsPanels.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {
using engine::Color;
using engine::GameObject;
using engine::Ref;

namespace {

const Color kInk = Color::rgba8(48, 52, 64);

// Shows the name of the game its button was given, once the grid has set it.
class GameNameCaption : public engine::Behaviour<GameNameCaption> {
protected:
    void Start() override {
        auto* script = gameObject()->GetComponentInParent<GameButtonScript>();
        auto* coded = gameObject()->GetComponent<SetText>();
        if (!script || !coded) return;
        // The placeholder values have names too, so without this test a button could show
        // "ComingSoon" as its text code.
        const bool real = script->game_ != MemoryGames::ComingSoon && script->game_ != MemoryGames::CrossPromotion;
        coded->textCode = real ? std::string(GameName(script->game_)) : "";
        coded->CheckAndChangeText();
    }
};

// Hands the scene's grid to the hub and fills it when the screen opens.
class LegacyGrid : public engine::Behaviour<LegacyGrid> {
public:
    Ref<GameObject> buttonTemplate, promoTemplate;

protected:
    void Start() override {
        GameManager* gm = GameManager::Instance;
        if (!gm) return;
        // The memory games of the catalogue, in the grid's own order.
        gm->games_.clear();
        // ComingSoon is 8, so the loop runs over 0 to 7, the real games. This holds only while the
        // placeholders stay last in the enum. A game the catalogue lacks or files under another
        // category gets no button.
        for (int i = 0; i < static_cast<int>(MemoryGames::ComingSoon); ++i) {
            const auto game = static_cast<MemoryGames>(i);
            const GameEntry* entry = catalog::Find(GameName(game));
            if (entry && entry->category == GameCategory::Memory) gm->games_.push_back(game);
        }
        // PopulateGames reads both templates from the hub, so they must be set before the call.
        // The hub's gamesContainer_ is not set here; if it is empty at this point, the grid stays
        // empty.
        gm->gameButtonTemplate_ = buttonTemplate.get();
        gm->crossPromoButtonTemplate_ = promoTemplate.get();
        gm->PopulateGames();
    }
};

// Builds the pattern the hub copies for each game: an icon that takes the tap, a name below it and
// a "coming soon" band over it. The script's handles to the icon and band are set here, since
// Initialize works through them and skips those that are empty.
GameObject* BuildButtonTemplate(GameObject* parent) {
    GameObject* button = GameObject::Create("GameButton", parent);
    button->transform().setRect(true);
    auto* script = button->AddComponent<GameButtonScript>();
    Ref<GameButtonScript> ref(script);
    GameObject* icon = ui::Rect("Icon", button, {0.1f, 0.28f}, {0.9f, 1});
    auto* image = icon->AddComponent<engine::Image>();
    image->setPreserveAspect(true);
    script->gameIcon_ = image;
    // Shown when a game has no picture of its own under "GameIcons/".
    script->defaultIconSprite_ = ui::LoadSprite("Sprites/UI/icon_star");
    // Copies of the template keep pointing at their own script: handles inside it are remapped.
    icon->AddComponent<engine::Button>()->onClick.Subscribe([ref] {
        if (GameButtonScript* s = ref.get()) s->PressGameButton();
    });
    GameObject* name = ui::Rect("Name", button, {0, 0}, {1, 0.26f});
    // The text code stays empty here, because the template has no game yet; GameNameCaption fills
    // it in on the copies.
    menu::FittedLabel(name, "", 28, 16, kInk, true);
    name->AddComponent<GameNameCaption>();
    GameObject* soon = ui::Rect("ComingSoon", button, {0, 0.4f}, {1, 0.7f});
    auto* band = ui::AddImage(soon, "Sprites/UI/rounded_rect", Color(0, 0, 0, 0.6f));
    band->setType(engine::ImageType::Sliced);
    band->setRaycastTarget(false);  // the caption lies over the icon; the icon takes the tap
    menu::FittedLabel(ui::Rect("Text", soon, {0.05f, 0.05f}, {0.95f, 0.95f}), "na_title", 28, 14, Color::white(), true);
    soon->SetActive(false);
    script->comingSoonText_ = soon;
    // The template stays hidden; PopulateGames activates the copies it makes.
    button->SetActive(false);
    return button;
}

GameObject* BuildPromoTemplate(GameObject* parent) {
    GameObject* button = GameObject::Create("CrossPromoButton", parent);
    button->transform().setRect(true);
    ui::AddImage(ui::Rect("Icon", button, {0.1f, 0.28f}, {0.9f, 1}), "Sprites/UI/icon_star")->setPreserveAspect(true);
    menu::FittedLabel(ui::Rect("Name", button, {0, 0}, {1, 0.26f}), "settings_more_games", 28, 16, kInk, true);
    button->SetActive(false);
    return button;
}

// Makes a button that calls the given Menu method, as long as the menu still exists when it is
// tapped. The code must not be null: an empty string selects the icon-only form.
engine::Button* MenuButton(GameObject* parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                           const char* sprite, const char* code, Ref<Menu> menu, void (Menu::*op)()) {
    engine::Button* b = ui::AddButton(parent, name, min, max, sprite, code, [menu, op] {
        if (Menu* m = menu.get()) (m->*op)();
    });
    auto* image = b->gameObject()->GetComponent<engine::Image>();
    // With a text code the sprite is a stretched, sliced background and the caption shrinks to
    // fit, between 18 and 34. Without one the sprite is the icon itself, so it keeps its
    // proportions. The "Text" child is used unchecked, so AddButton must create it whenever a code
    // is given.
    if (code[0]) {
        image->setType(engine::ImageType::Sliced);
        auto* caption = b->gameObject()->FindChild("Text")->GetComponent<engine::Label>();
        caption->setColor(Color::white());
        caption->setBold(true);
        caption->setBestFit(true);
        caption->setBestFitRange(18, 34);
    } else {
        image->setPreserveAspect(true);
    }
    return b;
}

}  // namespace

void BuildLegacyMenuScene() {
    // LegacyGrid gives up when GameManager::Instance is null at its start, so the hub object is
    // built before the rest of the scene.
    BuildHubObject();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* menu = canvas->AddComponent<Menu>();
    auto* grid = canvas->AddComponent<LegacyGrid>();
    Ref<Menu> ref(menu);

    ui::AddImage(ui::Rect("Background", canvas, {0, 0}, {1, 1}), "")
        ->setSprite(menu::SpriteOr("Sprites/Menu/background", "Sprites/Splash/background"));
    menu::FittedLabel(ui::Rect("Title", canvas, {0.05f, 0.9f}, {0.8f, 0.98f}), "game_title", 80, 40, Color::rgba8(69, 56, 140),
                      true)
        ->setAlignment(engine::TextAnchor::MiddleLeft);
    MenuButton(canvas, "SettingsButton", {0.84f, 0.91f}, {0.96f, 0.97f}, "Sprites/UI/icon_settings", "", ref,
               &Menu::PressSettingsButton);
    MenuButton(canvas, "DailyButton", {0.05f, 0.8f}, {0.95f, 0.88f}, "Sprites/UI/button_orange", "daily_title", ref,
               &Menu::PressDaily);

    GameObject* games = ui::Rect("Games", canvas, {0.04f, 0.16f}, {0.96f, 0.78f});
    auto* layout = games->AddComponent<engine::GridLayoutGroup>();
    layout->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Three cells of 300 and two gaps of 30 make a row 960 wide. Eight games plus the
    // cross-promotion button fill three rows, 3 x 330 + 2 x 30 = 1050 high.
    layout->setConstraintCount(3);
    layout->setCellSize({300, 330});
    layout->setSpacing({30, 30});
    layout->setChildAlignment(engine::TextAnchor::UpperCenter);
    menu->gamesContainer_ = games;

    GameObject* android = ui::Rect("AndroidButtons", canvas, {0.05f, 0.03f}, {0.95f, 0.13f});
    MenuButton(android, "Rate", {0, 0}, {0.48f, 1}, "Sprites/UI/button_green", "settings_rate", ref,
               &Menu::PressRateButton);
    MenuButton(android, "MoreGames", {0.52f, 0}, {1, 1}, "Sprites/UI/button_blue", "settings_more_games", ref,
               &Menu::PressMoreGamesButton);
    // Takes the same rectangle as the Android row, with one centred button instead of two. Neither
    // row is hidden here; Menu receives a handle to each.
    GameObject* ios = ui::Rect("iOSButtons", canvas, {0.05f, 0.03f}, {0.95f, 0.13f});
    MenuButton(ios, "Rate", {0.26f, 0}, {0.74f, 1}, "Sprites/UI/button_green", "settings_rate", ref,
               &Menu::PressRateButton);
    menu->androidButtons_ = android;
    menu->iOSButtons_ = ios;

    // The templates lie under the canvas but outside "Games", so ClearGamesContainer, which
    // destroys the grid's children, does not remove them.
    GameObject* templates = GameObject::Create("Templates", canvas);
    templates->transform().setRect(true);
    grid->buttonTemplate = BuildButtonTemplate(templates);
    grid->promoTemplate = BuildPromoTemplate(templates);

    menu->Settings = BuildOlderSettingsPanel(canvas)->gameObject();
}

}  // namespace mentis
