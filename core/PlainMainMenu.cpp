/*
 * Assembles a simple menu scene: the hub first, then one canvas with background, title and
 * subtitle, plus a component that starts the music.
 */
#include "core/PlainMainMenu.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/GameTitleText.h"
#include "core/HubObject.h"
#include "core/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {
using engine::GameObject;

namespace {
// Waits for Start because the hub and the audio manager set themselves up on waking; if either is
// missing, the menu stays silent.
class PlainMenuMusic : public engine::Behaviour<PlainMenuMusic> {
protected:
    void Start() override {
        GameManager* gm = GameManager::Instance;
        if (gm && AudioManager::Instance) AudioManager::Instance->PlayMusic(gm->bgMusicClip_, 1);
    }
};
}  // namespace

void BuildPlainMainMenuScene() {
    // Returning from another scene finds the hub alive, and this call then builds nothing.
    BuildHubObject();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<PlainMenuMusic>();
    ui::AddImage(ui::Rect("Background", canvas, {0, 0}, {1, 1}), "Sprites/Splash/background");
    // The title label reads its own table: it shows even if the hub failed to come up.
    auto* title = ui::Rect("Title", canvas, {0.1f, 0.6f}, {0.9f, 0.75f})->AddComponent<engine::Label>();
    title->setFontSize(80);
    title->setBold(true);
    title->setAlignment(engine::TextAnchor::MiddleCenter);
    title->setColor(engine::Color::white());
    // Added after the label, because on waking it looks for a label on its own object.
    title->gameObject()->AddComponent<GameTitleText>();
    ui::AddCodedLabel(ui::Rect("Subtitle", canvas, {0.1f, 0.5f}, {0.9f, 0.6f}), "game_subtitle", 40,
                      engine::Color::white());
}

}  // namespace mentis
