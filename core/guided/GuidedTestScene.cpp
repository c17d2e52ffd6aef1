/*
 * Builds, in code, the object trees of the guided test and of the data-protection notice, and
 * wires their buttons to the two components that run them. Each tree has a root with its own
 * canvas and component; the builders then fill that component's public fields with the screens,
 * images and labels it works on. Taps reach the components through weak handles, so the trees hold
 * no logic of their own. The caller gets both components back.
 */
#include "core/guided/GuidedTestScene.h"

#include "core/GameManager.h"
#include "core/UiBuild.h"
#include "core/guided/CustomExperienceManager.h"
#include "core/texts/LanguageCode.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/consent/GDPR.h"

namespace mentis::CustomExperience {
using engine::Color;
using engine::GameObject;
using State = CustomExperienceState;

namespace {

// Above the menu and its panels, below the hub's windows and scene fade.
constexpr int kGuidedTestSortingOrder = 10000;
// Higher than the test's order, so the notice and its curtain lie over the guided screens.
constexpr int kNoticeSortingOrder = 15000;

const Color kBackground = Color::rgba8(38, 50, 120);

// The roots sit under the menu canvas; the override lets each use its own sorting order there.
void AddOverlayCanvas(GameObject* o, int order) {
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(order);
}

// A screen: title, message and one button, in a group the manager fades.
GameObject* BuildScreen(GameObject* parent, const std::string& name, const std::string& title,
                        const std::string& message, const std::string& buttonSprite, const std::string& buttonText,
                        std::function<void()> onClick) {
    GameObject* screen = ui::Rect(name, parent, {0, 0}, {1, 1});
    screen->AddComponent<engine::CanvasGroup>();
    // Customizing passes an empty title and no callback, so its screen consists of the message
    // alone and offers no button to leave it.
    if (!title.empty())
        ui::AddCodedLabel(ui::Rect("Title", screen, {0.08f, 0.62f}, {0.92f, 0.74f}), title, 64, Color::white())
            ->setBold(true);
    ui::AddCodedLabel(ui::Rect("Message", screen, {0.1f, 0.4f}, {0.9f, 0.6f}), message, 40, Color::white());
    if (onClick) ui::AddButton(screen, "Button", {0.2f, 0.22f}, {0.8f, 0.3f}, buttonSprite, buttonText, std::move(onClick));
    return screen;
}

// Creates the manager first, because the button callbacks need a handle to it, and then hands it
// the background, the screens, the skip group and the scene names.
CustomExperienceManager* BuildTest(GameObject* parent) {
    GameObject* root = ui::Rect("CustomExperience", parent, {0, 0}, {1, 1});
    AddOverlayCanvas(root, kGuidedTestSortingOrder);
    auto* manager = root->AddComponent<CustomExperienceManager>();
    engine::Ref<CustomExperienceManager> ref(manager);
    // Turns an action on the manager into a button callback. It captures a Ref instead of the raw
    // pointer and checks it at each tap, so a tap after the manager is gone does nothing.
    auto call = [ref](auto fn) {
        return [ref, fn] {
            if (CustomExperienceManager* m = ref.get()) fn(*m);
        };
    };
    auto next = call([](CustomExperienceManager& m) { m.GoToNextScreen(); });
    // Game numbers count from 1 here: the Game2 screen calls StartGame(2), while the scene list is
    // indexed from 0.
    auto play = [&](int n) { return call([n](CustomExperienceManager& m) { m.StartGame(n); }); };

    // Full screen and a raycast target: the menu below takes no taps while the test shows.
    manager->_bgImage = ui::AddImage(ui::Rect("Background", root, {0, 0}, {1, 1}), "Sprites/UI/white", kBackground);

    struct Def {
        const char* name;
        State state;
        const char* title;
        const char* message;
        const char* sprite;
        const char* button;
        std::function<void()> onClick;
    };
    const Def defs[] = {
        {"Welcome", State::Welcome, "ce_welcome_title", "ce_welcome_message", "Sprites/UI/button_green", "continue", next},
        {"Game1", State::Game1, "ce_game1_title", "ce_game1_message", "Sprites/UI/button_orange", "play", play(1)},
        {"Game2", State::Game2, "ce_game2_title", "ce_game2_message", "Sprites/UI/button_orange", "play", play(2)},
        {"Game3", State::Game3, "ce_game3_title", "ce_game3_message", "Sprites/UI/button_orange", "play", play(3)},
        {"WellDone", State::WellDone, "ce_welldone_title", "ce_welldone_message", "Sprites/UI/button_green", "continue", next},
        {"Customizing", State::Customizing, "", "ce_customizing", "", "", nullptr},
    };
    // Each screen is stored together with its state, so the manager can match them without relying
    // on the position in the list. A new state that needs a screen needs a row in the table above.
    for (const Def& d : defs)
        manager->_screens.push_back({BuildScreen(root, d.name, d.title, d.message, d.sprite, d.button, d.onClick), d.state});

    // The skip button has a group of its own outside the screens, so fading a screen does not fade
    // it.
    GameObject* skip = ui::Rect("Skip", root, {0.66f, 0.92f}, {0.96f, 0.98f});
    manager->_skipCanvasGroup = skip->AddComponent<engine::CanvasGroup>();
    ui::AddButton(skip, "Button", {0, 0}, {1, 1}, "Sprites/UI/button_grey", "skip",
                  call([](CustomExperienceManager& m) { m.SkipCustomExperience(); }));

    // ReportZeroForGuidedGame compares against this same list, so both agree on which scene
    // belongs to which turn.
    manager->_gameSceneNames = kGuidedGameScenes;
    return manager;
}

// The component sits on the root, which stays active, while the curtain starts disabled and the
// window inactive. Nothing of the notice shows until the component turns them on.
GDPR* BuildNotice(GameObject* parent) {
    GameObject* root = ui::Rect("GDPR", parent, {0, 0}, {1, 1});
    AddOverlayCanvas(root, kNoticeSortingOrder);
    auto* notice = root->AddComponent<GDPR>();
    engine::Ref<GDPR> ref(notice);

    auto* curtain = ui::AddImage(ui::Rect("Curtain", root, {0, 0}, {1, 1}), "Sprites/UI/white", Color(0, 0, 0, 0.75f));
    curtain->setEnabled(false);
    notice->blackCurtain = curtain;

    GameObject* window = ui::Rect("Window", root, {0.06f, 0.2f}, {0.94f, 0.8f});
    ui::AddImage(window, "Sprites/UI/panel")->setType(engine::ImageType::Sliced);
    notice->GDPRWindow = window;

    // Without a hub the font is null; the labels are still built.
    const engine::FontChain* font = GameManager::Instance ? GameManager::Instance->GetFont() : nullptr;
    GameObject* textObject = ui::Rect("Text", window, {0.08f, 0.25f}, {0.92f, 0.94f});
    auto* text = textObject->AddComponent<engine::RichLabel>();
    text->setFontSize(32);
    text->setWrap(true);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setColor(Color::black());
    text->setFont(font);
    notice->GDPRText = text;
    // The text carries the policy link: a tap on it opens the policy.
    auto* link = textObject->AddComponent<engine::Button>();
    link->onClick.Subscribe([ref] { if (GDPR* g = ref.get()) g->OpenPrivacyPolicy(); }, link);

    GameObject* accept = ui::Rect("Accept", window, {0.25f, 0.06f}, {0.75f, 0.18f});
    ui::AddImage(accept, "Sprites/UI/button_green");
    accept->AddComponent<engine::Button>()->onClick.Subscribe(
        [ref] { if (GDPR* g = ref.get()) g->AcceptGDPR(); }, accept->GetComponent<engine::Button>());
    auto* acceptText = ui::Rect("Text", accept, {0.05f, 0.1f}, {0.95f, 0.9f})->AddComponent<engine::Label>();
    acceptText->setFontSize(36);
    acceptText->setAlignment(engine::TextAnchor::MiddleCenter);
    acceptText->setColor(Color::black());
    acceptText->setFont(font);
    notice->acceptButtonText = acceptText;

    // Evaluated at each call, so a language changed after the scene was built is picked up.
    // Without a hub it falls back to the system language.
    notice->languageSource = [] {
        const GameManager* hub = GameManager::Instance;
        return std::string(texts::LanguageName(hub ? hub->language_ : texts::GetSystemLanguage()));
    };
    window->SetActive(false);
    return notice;
}

}  // namespace

GuidedTestObjects AttachGuidedTest(GameObject* menuCanvas) {
    GuidedTestObjects out;
    out.manager = BuildTest(menuCanvas);
    out.notice = BuildNotice(menuCanvas);
    return out;
}

}  // namespace mentis::CustomExperience
