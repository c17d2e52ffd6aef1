/*
 * Builds the hub object in code: the manager, its clips and game lists, then the fade, the windows
 * and the debug panel as inactive children, whose references it stores in the manager or in the
 * component that shows them. Everything is created between BeginConstruction and EndConstruction,
 * so the components wake with their fields already filled. Button callbacks hold engine references
 * and check them at tap time, so a tap after the target has gone does nothing. Stacking follows
 * the sorting orders: windows at 20000, the data notice one above them, the fade at 32000 and the
 * debug text one above that.
 */
#include "core/HubObject.h"

#include "core/AnimationFunctions.h"
#include "core/BackKey.h"
#include "core/GameManager.h"
#include "core/GameTextsContainer.h"
#include "core/SaveFailureNotice.h"
#include "core/UiBuild.h"
#include "core/catalog/GameCatalog.h"
#include "core/texts/LanguageCode.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/ServicesBootstrap.h"
#include "services/sdk/local/HouseAds.h"
#include "services/promo/RateWindow.h"
#include "services/promo/CrossPromotionChange.h"
#include "services/promo/Ctrl_BotonAnuncioRemote.h"

namespace mentis {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Above every screen of the app, so the fade covers windows and panels too.
constexpr int kFadeSortingOrder = 32000;
// Well below the fade, which leaves room for the data notice at +1 and still lets a scene change
// cover every window.
constexpr int kWindowSortingOrder = 20000;

// The canvases hang under the hub, so each needs override sorting for its own order to count
// instead of the parent's.
engine::Canvas* AddOverlayCanvas(GameObject* o, int order) {
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(order);
    return canvas;
}


// Builds the scene-change cover and its 0.7 s clip. Alpha rises from 0 to 1 by 0.3 s, holds until
// 0.4 s and is back to 0 at 0.7 s. GoToScene fires at 0.35 s, in the middle of the hold, so the
// swap of scenes happens behind a fully opaque image. If either time constant changes, the load
// must stay between the two alpha 1 keys, or the player sees the switch.
void BuildFade(GameManager& gm, GameObject* hub) {
    GameObject* fade = GameObject::Create("ChangeSceneFade", hub);
    AddOverlayCanvas(fade, kFadeSortingOrder);
    // Full screen and a raycast target: while the fade is on, no tap reaches the screen below.
    GameObject* image = ui::Rect("Image", fade, {0, 0}, {1, 1});
    // Starts transparent, matching the clip's first key, so activating the object does not flash
    // an opaque frame.
    ui::AddImage(image, "Sprites/UI/fade", Color::white().withAlpha(0));
    // The relay sits on the object that plays the clip because the clip's events name their
    // handlers and are delivered there.
    auto* relay = fade->AddComponent<AnimationFunctions>();
    relay->sound = engine::AudioClip::Load("Audio/fade_whoosh");
    fade->AddComponent<engine::AudioSource>();
    auto* anim = fade->AddComponent<engine::Animation>();
    // The alpha track finds its target by the child's name, "Image"; renaming that child without
    // changing the track leaves the fade invisible.
    anim->setClip(engine::ClipBuilder("ChangeSceneFade", kFadeLength)
                      .alpha("Image", {{0, 0}, {0.3f, 1}, {0.4f, 1}, {kFadeLength, 0}})
                      .event(0, "PlaySound")
                      .event(kFadeLoadTime, "GoToScene")
                      .event(kFadeLength, "Desactivar")
                      .build());
    fade->SetActive(false);
    gm.ChangeSceneFade = fade;
}

// Builds the rating prompt, with one hub method behind each of its three buttons. Rectangles are
// fractions of their parent: the panel spans 0.26 to 0.74 of the window's height, so the Yes
// button's 0.4 to 0.52 lands at about 0.45 to 0.51 of the window.
void BuildRateWindow(GameManager& gm, GameObject* hub) {
    engine::Ref<GameManager> hubRef(&gm);
    // Turns a GameManager method into a button callback. The method pointer is copied into the
    // closure, and the hub is looked up again on each tap instead of being kept as a raw pointer.
    auto call = [hubRef](void (GameManager::*op)()) {
        return [hubRef, op] {
            if (GameManager* g = hubRef.get()) (g->*op)();
        };
    };
    GameObject* window = GameObject::Create("RateWindow", hub);
    AddOverlayCanvas(window, kWindowSortingOrder)->setPortraitColumn(true);
    window->AddComponent<RateWindow>();  // closes it on the back key
    ui::AddImage(ui::Rect("Dim", window, {0, 0}, {1, 1}), "Sprites/UI/white", Color(0, 0, 0, 0.6f));
    GameObject* panel = ui::Rect("Panel", window, {0.06f, 0.26f}, {0.94f, 0.74f});
    ui::AddImage(panel, "Sprites/UI/panel")->setType(engine::ImageType::Sliced);
    ui::AddCodedLabel(ui::Rect("Title", panel, {0.08f, 0.8f}, {0.92f, 0.93f}), "rate_title", 44);
    ui::AddCodedLabel(ui::Rect("Message", panel, {0.08f, 0.56f}, {0.92f, 0.8f}), "rate_message", 30);
    ui::AddButton(panel, "Yes", {0.15f, 0.4f}, {0.85f, 0.52f}, "Sprites/UI/button_green", "rate_yes",
                  call(&GameManager::PressYesRateWindow));
    ui::AddButton(panel, "DontAsk", {0.15f, 0.25f}, {0.85f, 0.36f}, "Sprites/UI/button_grey", "rate_dontask",
                  call(&GameManager::PressDontAskRateWindow));
    ui::AddButton(panel, "Close", {0.15f, 0.1f}, {0.85f, 0.21f}, "Sprites/UI/button_blue", "rate_close",
                  call(&GameManager::PressCloseRateWindow));
    window->SetActive(false);
    gm.RateWindow = window;
}

// Builds the promotion window with two independent offers: a large banner and a smaller button.
// Tapping the banner also closes the window, while tapping the button leaves it open.
void BuildCrossWindow(GameManager& gm, GameObject* hub) {
    engine::Ref<GameManager> hubRef(&gm);
    GameObject* window = GameObject::Create("CrossWindow", hub);
    AddOverlayCanvas(window, kWindowSortingOrder)->setPortraitColumn(true);
    ui::AddImage(ui::Rect("Dim", window, {0, 0}, {1, 1}), "Sprites/UI/white", Color(0, 0, 0, 0.6f));
    // The promotion banner: the promoted app's picture and name from the remote configuration.
    GameObject* big = ui::Rect("BigPromo", window, {0.08f, 0.3f}, {0.92f, 0.75f});
    ui::AddImage(big, "Sprites/UI/white", Color::white().withAlpha(0));  // takes the tap
    engine::Image* bigImage = ui::AddImage(ui::Rect("Picture", big, {0.1f, 0.2f}, {0.9f, 1.f}), "Sprites/Promo/banner");
    bigImage->setPreserveAspect(true);
    auto* name = ui::Rect("Name", big, {0.02f, 0.f}, {0.98f, 0.16f})->AddComponent<engine::Label>();
    name->setFontSize(48);
    name->setAlignment(engine::TextAnchor::MiddleCenter);
    name->setColor(Color::white());
    // The name lies over the banner's tap area, so it lets taps through to the image that carries
    // the button.
    name->setRaycastTarget(false);
    auto* banner = big->AddComponent<CrossPromotionChange>();
    banner->img = bigImage;
    banner->txtNombre = name;
    // A copy of the size at build time; entries added to the list later do not change it.
    banner->promoEntryCount = static_cast<int>(gm.cressPromoButtons_.size());
    // Asked on each call, so the banner follows a language switch made after the window was built;
    // without a hub it falls back to English.
    banner->languageSource = [hubRef] {
        GameManager* g = hubRef.get();
        return std::string(texts::LanguageName(g ? g->language_ : texts::LanguageCode::EN));
    };
    auto* bigButton = big->AddComponent<engine::Button>();
    bigButton->onClick.Subscribe(
        [hubRef, bannerRef = engine::Ref<CrossPromotionChange>(banner)] {
            // The banner handles the tap first, while its window is still open; closing comes
            // second.
            if (CrossPromotionChange* b = bannerRef.get()) b->ClickCrossPromotion();
            if (GameManager* g = hubRef.get()) g->PressCloseCrossWindow();
        },
        bigButton);
    // The promotion button: one app picked by weight from the remote list.
    GameObject* pick = ui::Rect("PromoButton", window, {0.3f, 0.1f}, {0.7f, 0.26f});
    engine::Image* pickImage = ui::AddImage(pick, "Sprites/Promo/button");
    ui::AddCodedLabel(ui::Rect("Text", pick, {0.05f, 0.1f}, {0.95f, 0.9f}), "settings_more_games", 36, Color::white());
    auto* promo = pick->AddComponent<Ctrl_BotonAnuncioRemote>();
    promo->imgJuego = pickImage;
    // The picture loaded for the button also serves as the component's default.
    promo->m_defaultCrossPromoImage_Android = pickImage->sprite();
    auto* pickButton = pick->AddComponent<engine::Button>();
    pickButton->onClick.Subscribe(
        [promoRef = engine::Ref<Ctrl_BotonAnuncioRemote>(promo)] {
            if (Ctrl_BotonAnuncioRemote* p = promoRef.get()) p->ClickBoton();
        },
        pickButton);
    ui::AddButton(window, "Close", {0.8f, 0.76f}, {0.92f, 0.83f}, "Sprites/UI/icon_close", "", [hubRef] {
        if (GameManager* g = hubRef.get()) g->PressCloseCrossWindow();
    });
    window->SetActive(false);
    gm.CrossWindow = window;
}

// Says, over everything, that progress will not be kept: the data folder cannot be written.
void BuildDataNotice(GameObject* hub) {
    // The watcher goes on the hub and not on the window: the window starts inactive, and a
    // component on an inactive object gets no LateUpdate to open it.
    auto* watcher = hub->AddComponent<SaveFailureNotice>();
    GameObject* window = GameObject::Create("DataNotice", hub);
    AddOverlayCanvas(window, kWindowSortingOrder + 1)->setPortraitColumn(true);
    ui::AddImage(ui::Rect("Dim", window, {0, 0}, {1, 1}), "Sprites/UI/white", Color(0, 0, 0, 0.6f));
    GameObject* panel = ui::Rect("Panel", window, {0.06f, 0.32f}, {0.94f, 0.68f});
    ui::AddImage(panel, "Sprites/UI/panel")->setType(engine::ImageType::Sliced);
    ui::AddCodedLabel(ui::Rect("Message", panel, {0.08f, 0.36f}, {0.92f, 0.9f}), "data_not_saved", 32);
    engine::Ref<GameObject> ref(window);
    ui::AddButton(panel, "Ok", {0.25f, 0.1f}, {0.75f, 0.28f}, "Sprites/UI/button_green", "data_not_saved_ok", [ref] {
        // Only hides the notice; the watcher remembers that it was shown and does not open it
        // again in this run.
        if (GameObject* w = ref.get()) w->SetActive(false);
    });
    window->SetActive(false);
    watcher->window = window;
}

// Sorted above the fade so the text stays readable during a scene change, and not a raycast target
// so it takes no taps from the screen below.
void BuildDebugPanel(GameManager& gm, GameObject* hub) {
    GameObject* panel = GameObject::Create("DebugPanel", hub);
    AddOverlayCanvas(panel, kFadeSortingOrder + 1);
    auto* text = ui::Rect("Text", panel, {0.02f, 0.02f}, {0.98f, 0.5f})->AddComponent<engine::Label>();
    text->setFontSize(20);
    text->setColor(Color(1, 1, 0.4f));
    text->setRaycastTarget(false);
    panel->SetActive(false);
    gm.DebugObject = panel;
}

}  // namespace

// Returns the live hub unchanged when there is one, in which case the options have no effect.
// Otherwise it builds the whole tree and returns the manager.
GameManager* BuildHubObject(const HubObjectOptions& options) {
    if (GameManager::Instance) return GameManager::Instance;
    engine::Engine& e = engine::Engine::Get();
    // Creation runs once every scene value is in place.
    e.BeginConstruction();
    GameObject* hub = GameObject::Create("GameManager");
    auto* gm = hub->AddComponent<GameManager>();
    hub->AddComponent<BackKeyRouter>();
    gm->buttonClip_ = engine::AudioClip::Load("Audio/button");
    gm->bgMusicClip_ = engine::AudioClip::Load("Audio/bg_music");
    gm->timeClickClip_ = engine::AudioClip::Load("Audio/countdown_tick");
    gm->EndWinClip_ = engine::AudioClip::Load("Audio/win");
    gm->EndLoseClip_ = engine::AudioClip::Load("Audio/lose");
    gm->OKClip_ = engine::AudioClip::Load("Audio/ok");
    gm->failClip_ = engine::AudioClip::Load("Audio/fail");
    // The daily result rows show each game by its name and its menu icon, indexed alike.
    for (const GameEntry& game : catalog::Games()) {
        gm->lNombreJuegos.emplace_back(game.scene);
        gm->lSpriteJuegos.push_back(engine::LoadSprite("Sprites/Menu/Games/" + std::string(game.scene)));
    }
    BuildFade(*gm, hub);
    BuildRateWindow(*gm, hub);
    BuildCrossWindow(*gm, hub);
    BuildDebugPanel(*gm, hub);
    BuildDataNotice(hub);
    // The services receive the folder that holds the preference file.
    if (options.withServices) ServicesBootstrap::Create(hub, engine::Prefs::Global().file().parent_path());
    // The local ad network's screens speak the interface language from the app's own table.
    sdk::local::SetTextSource([](const std::string& code) {
        // Both objects are looked up on every call, so nothing here outlives the hub. If either is
        // gone the code itself comes back: "rate_yes" is then shown as "rate_yes".
        const GameManager* g = GameManager::Instance;
        const GameTextsContainer* t = GameTextsContainer::Instance;
        return g && t ? t->texts_.GetText(g->language_, code) : code;
    });
    e.EndConstruction();
    // Instance is read only after construction ends, since waking the components is what may set
    // it; if it is still null, the manager just built is returned.
    return GameManager::Instance ? GameManager::Instance : gm;
}

}  // namespace mentis
