#include "core/menu/NotAvailableScene.h"

#include "core/AudioManager.h"
#include "core/BackKey.h"
#include "core/GameManager.h"
#include "core/HubObject.h"
#include "core/UiBuild.h"
#include "core/catalog/GameCatalog.h"
#include "core/menu/MenuArt.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {
using engine::Color;
using engine::GameObject;

void NotAvailableScene::Update() {
    if (SceneBackKeyDown()) ClickBack();
}

// Without a GameManager there is neither a click sound nor a way home, so the call does nothing; a
// missing AudioManager only drops the sound.
void NotAvailableScene::ClickBack() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(gm->buttonClip_, 1);
    gm->PressHomeButton();
}

void NotAvailableScene::ClickReportZero() {
    if (GameManager* gm = GameManager::Instance; gm && AudioManager::Instance)
        AudioManager::Instance->PlaySound(gm->buttonClip_, 1);
    // A false result is only logged, so the player stays on this screen and can still go back.
    if (!NotAvailable::OnReportZero(sceneName))
        engine::Log::info("Not available: no daily run or guided test is waiting for '" + sceneName + "'");
}

void BuildNotAvailableScene(const std::string& sceneName) {
    BuildHubObject();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* screen = canvas->AddComponent<NotAvailableScene>();
    screen->sceneName = sceneName;
    // The button callbacks outlive this function, so they hold a copy of this reference and test
    // it at each click instead of keeping a raw pointer.
    engine::Ref<NotAvailableScene> ref(screen);

    ui::AddImage(ui::Rect("Background", canvas, {0, 0}, {1, 1}), "")
        ->setSprite(menu::SpriteOr("Sprites/Menu/background", "Sprites/Splash/background"));
    GameObject* panel = ui::Rect("Panel", canvas, {0.07f, 0.25f}, {0.93f, 0.78f});
    ui::AddImage(panel, "Sprites/UI/panel")->setType(engine::ImageType::Sliced);
    const Color ink = Color::rgba8(40, 44, 52);
    menu::FittedLabel(ui::Rect("Title", panel, {0.06f, 0.78f}, {0.94f, 0.95f}), sceneName, 64, 28, ink, true);
    menu::FittedLabel(ui::Rect("Subtitle", panel, {0.06f, 0.66f}, {0.94f, 0.77f}), "na_title", 44, 24,
                      Color::rgba8(245, 124, 0), true);
    menu::FittedLabel(ui::Rect("Message", panel, {0.08f, 0.42f}, {0.92f, 0.64f}), "na_message", 38, 20, ink);
    // One helper serves both buttons, with the click handler passed as a member pointer. It relies
    // on AddButton putting an Image on the button and a Label on a child called "Text"; both are
    // used without a null test.
    auto button = [&](const char* name, engine::Vec2 min, engine::Vec2 max, const char* sprite, const char* code,
                      void (NotAvailableScene::*op)()) {
        engine::Button* b = ui::AddButton(panel, name, min, max, sprite, code, [ref, op] {
            if (NotAvailableScene* s = ref.get()) (s->*op)();
        });
        b->gameObject()->GetComponent<engine::Image>()->setType(engine::ImageType::Sliced);
        auto* caption = b->gameObject()->FindChild("Text")->GetComponent<engine::Label>();
        caption->setColor(Color::white());
        caption->setBold(true);
        caption->setBestFit(true);
        caption->setBestFitRange(20, 38);
    };
    button("ReportZero", {0.1f, 0.22f}, {0.9f, 0.36f}, "Sprites/UI/button_orange", "na_report_zero",
           &NotAvailableScene::ClickReportZero);
    button("Back", {0.1f, 0.05f}, {0.9f, 0.19f}, "Sprites/UI/button_blue", "na_back", &NotAvailableScene::ClickBack);
}

void RegisterNotAvailableScenes(engine::Engine& engine) {
    for (const GameEntry& game : catalog::Games()) {
        const std::string name(game.scene);
        // Keeps a scene registered earlier, and also lets a scene name that occurs twice in the
        // catalogue be registered only once.
        if (engine.HasScene(name)) continue;
        // The name is captured by value because the builder runs long after this loop's string is
        // gone.
        engine.RegisterScene(name, [name] { BuildNotAvailableScene(name); });
    }
}

}  // namespace mentis
