/*
 * Builds in code the whole object tree a game scene needs: camera, selector, game screen,
 * tutorial, fade and a level button to copy. BuildTemplateScene runs one builder per screen, and
 * each builder stores the objects it makes in the controller's fields, in the returned parts, or
 * in both. Buttons reach the controller through Call. The selector is left switched on, while the
 * game, tutorial and fade are left off for the controller to show. Animation clips address
 * children by object name, so renaming an object here means renaming it in its clip too.
 */
#include "games/common/TemplateScene.h"

#include <functional>

#include "core/HubObject.h"
#include "core/UiBuild.h"
#include "core/daily/DailyPanels.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/world/Camera.h"
#include "games/common/FadeFunctions.h"
#include "games/common/GameController.h"
#include "games/common/LevelButtonScript.h"

namespace mentis::games {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Above the game's screens, below the hub's own scene-change fade and windows.
constexpr int kGameFadeSortingOrder = 15000;

using ControllerCall = void (GameController::*)();

// Wraps a controller method as a button action. The lambda holds a Ref instead of a raw pointer
// and asks it again at each press, so a press that finds no controller does nothing.
std::function<void()> Call(GameController& controller, ControllerCall op) {
    engine::Ref<GameController> ref(&controller);
    return [ref, op] {
        if (GameController* c = ref.get()) (c->*op)();
    };
}

// Adds a label without text; whoever holds the returned pointer fills it in. It is no raycast
// target, so a label lying on a button does not swallow the button's taps.
engine::Label* PlainLabel(GameObject* o, int size, Color color, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    auto* label = o->AddComponent<engine::Label>();
    label->setFontSize(size);
    label->setColor(color);
    label->setAlignment(anchor);
    label->setWrap(true);
    label->setRaycastTarget(false);
    return label;
}

// A full-screen image that takes the taps meant for whatever lies below.
engine::Image* Blocker(GameObject* parent, const std::string& name, Color color) {
    // The image stays a raycast target, which is what makes it catch taps; switching that off
    // would let them through to the screen below.
    return ui::AddImage(ui::Rect(name, parent, {0, 0}, {1, 1}), "Sprites/UI/white", color);
}

// Builds the one button that is later copied for each level. The script on it holds the face, the
// labels, the bar and the three sprites, so a copy can be dressed for its level without searching
// its children.
GameObject* BuildLevelButtonTemplate(GameObject* parent) {
    GameObject* button = GameObject::Create("LevelButton", parent);
    button->transform().place({0.5f, 0.5f}, {0, 0}, {190, 190});
    auto* script = button->AddComponent<XX_LevelButtonScript>();
    script->lockedSprite_ = ui::LoadSprite("Sprites/UI/button_grey");
    script->unlockedSprite_ = ui::LoadSprite("Sprites/UI/button_blue");
    script->completedSprite_ = ui::LoadSprite("Sprites/UI/button_green");
    auto* face = button->AddComponent<engine::Image>();
    face->setType(engine::ImageType::Sliced);
    face->setSprite(script->unlockedSprite_);
    // No action is bound here, because the template belongs to no level.
    button->AddComponent<engine::Button>();
    script->buttonImage_ = face;

    GameObject* code = GameObject::Create("Code", button);
    code->transform().place({0.5f, 0.5f}, {0, 0}, {170, 90});
    script->levelCode_ = PlainLabel(code, 33, Color::white());
    script->levelCode_->setBold(true);

    GameObject* score = GameObject::Create("Score", button);
    score->transform().place({0.5f, 0.5f}, {0, -45}, {170, 36});
    script->levelScore_ = PlainLabel(score, 24, Color::white());

    // The bar sits left of its mask and slides in by its width times the score.
    GameObject* group = GameObject::Create("ScoreBar", button);
    group->transform().place({0.5f, 0.5f}, {0, -72}, {150, 14});
    group->AddComponent<engine::RectMask>();
    GameObject* bar = GameObject::Create("Bar", group);
    // The pivot on the right edge and the anchor on the mask's left edge put the whole bar just
    // outside the mask at x = 0. At a score of 40 it has to move 150 * 0.4 = 60 units, which shows
    // 60 of its 150 units.
    bar->transform().place({0, 0.5f}, {0, 0}, {150, 14}, {1, 0.5f});
    ui::AddImage(bar, "Sprites/UI/white")->setRaycastTarget(false);
    // The bar starts hidden with its mask. The script gets both objects: the group to switch on
    // and the bar to slide.
    group->SetActive(false);
    script->scoreBar_ = group;
    script->bar_ = bar;
    return button;
}

// Builds the selector screen: a top bar over a tenth of the height, the scrolling level list below
// it, and the daily start panel over both. The list stays empty here; its container and scroll
// view go to the controller.
void BuildSelector(GameController& c, GameObject* canvas, const TemplateSceneOptions& options, TemplateSceneParts& parts) {
    GameObject* selector = ui::Rect("LevelSelector", canvas, {0, 0}, {1, 1});
    ui::AddImage(ui::Rect("Background", selector, {0, 0}, {1, 1}), "Sprites/UI/white", options.selectorBackground);

    GameObject* top = ui::Rect("TopBar", selector, {0, 0.9f}, {1, 1});
    c.HomeButton = ui::AddButton(top, "HomeButton", {0.03f, 0.15f}, {0.16f, 0.85f}, "Sprites/UI/icon_home", "",
                                 Call(c, &GameController::PressHomeButton))
                       ->gameObject();
    GameObject* title = ui::Rect("Title", top, {0.18f, 0.1f}, {0.82f, 0.9f});
    // The scene name doubles as the text code of the game's title, here and on the daily panel.
    ui::AddCodedLabel(title, std::string(c.identity().scene), 56, Color::white())->setRaycastTarget(false);
    c.levelName = title;
    ui::AddButton(top, "TutorialButton", {0.84f, 0.15f}, {0.97f, 0.85f}, "Sprites/UI/icon_help", "",
                  Call(c, &GameController::PressTutorialButton));

    GameObject* view = ui::Rect("Scroll", selector, {0.04f, 0.02f}, {0.96f, 0.88f});
    // Fully transparent but still a raycast target, so a drag that starts in a gap between two
    // level buttons also lands on the scroll view.
    ui::AddImage(view, "Sprites/UI/white", Color(1, 1, 1, 0));
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->setHorizontal(false);
    scroll->setVertical(true);
    scroll->setMovementType(engine::MovementType::Clamped);
    GameObject* content = GameObject::Create("Content", view);
    content->transform().setRect(true);
    // The content hangs from the top edge of the view, with its pivot there too, so added rows
    // make it grow downwards and the first level stays at the top.
    content->transform().setAnchors({0, 1}, {1, 1});
    content->transform().setPivot({0.5f, 1});
    content->transform().setSizeDelta({0, 0});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->setCellSize({190, 190});
    grid->setSpacing({40, 40});
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // The column count has to suit the width of the view: 4 columns take 4 * 190 + 3 * 40 = 880
    // units.
    grid->setConstraintCount(options.levelColumns);
    grid->setChildAlignment(engine::TextAnchor::UpperCenter);
    grid->setPadding({0, 0, 30, 30});
    // Only the height follows the cells, while the width stays that of the view. Three rows make
    // it 3 * 190 + 2 * 40 = 650 units plus the padding, and this height is what the scroll view
    // scrolls over.
    grid->setFit(engine::FitMode::Unconstrained, engine::FitMode::PreferredSize);
    scroll->setContent(content);
    c.levelScroll_ = scroll;
    c.levelsContainer_ = content;

    // The daily start panel covers the selector; its Play button picks the level itself.
    GameObject* daily = ui::Rect("DailyStart", selector, {0, 0}, {1, 1});
    Blocker(daily, "Dim", Color(0, 0, 0, 0.55f));
    // A fixed size in the column's units, whatever height the screen's shape gives the column;
    // everything stays inside the panel picture's frame.
    GameObject* panel = GameObject::Create("Panel", daily);
    panel->transform().place({0.5f, 0.5f}, {0, 0}, {920, 840});
    ui::AddImage(panel, "Sprites/UI/panel")->setType(engine::ImageType::Sliced);
    ui::AddCodedLabel(ui::Rect("Title", panel, {0.06f, 0.84f}, {0.94f, 0.95f}), "daily_title", 52);
    daily::BuildDailyStepPanel(panel, {0.06f, 0.5f}, {0.94f, 0.82f});
    ui::AddCodedLabel(ui::Rect("Game", panel, {0.06f, 0.37f}, {0.94f, 0.48f}), std::string(c.identity().scene), 44);
    ui::AddButton(panel, "PlayButton", {0.18f, 0.22f}, {0.82f, 0.34f}, "Sprites/UI/button_green", "play",
                  Call(c, &GameController::ClickDailyPlay));
    ui::AddButton(panel, "HowToButton", {0.18f, 0.07f}, {0.82f, 0.19f}, "Sprites/UI/button_blue", "how_to_play",
                  Call(c, &GameController::ClickDailyHowTo));
    // Off by default, so the plain selector shows until the controller switches the panel on
    // through objInicioDaily.
    daily->SetActive(false);
    c.objInicioDaily = daily;

    c.LevelSelector = selector;
    parts.levelSelector = selector;
    parts.dailyStart = daily;
}

// A timer display: a radially filled circle with its digit in a child "Text".
GameObject* TimerDisplay(GameObject* parent, const std::string& name, Vec2 anchoredPos, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().place({0.5f, 0.5f}, anchoredPos, {220, 220});
    auto* image = ui::AddImage(o, "Sprites/UI/circle", color);
    image->setType(engine::ImageType::Filled);
    image->setFillMethod(engine::FillMethod::Radial360);
    image->setRaycastTarget(false);
    GameObject* text = ui::Rect("Text", o, {0, 0}, {1, 1});
    PlainLabel(text, 96, Color::white())->setBold(true);
    o->SetActive(false);
    return o;
}

// Builds the play screen in layers: background, header, the board area, the timers and finally the
// end panel, which is created last so that it lies over the board. Many objects go to both the
// controller and the parts, and both then refer to the same object.
void BuildGame(GameController& c, GameObject* canvas, const TemplateSceneOptions& options, TemplateSceneParts& parts) {
    GameObject* game = ui::Rect("Game", canvas, {0, 0}, {1, 1});
    Blocker(game, "Background", options.gameBackground);

    GameObject* header = ui::Rect("Header", game, {0, 0.9f}, {1, 1});
    TemplateHeader& h = parts.header;
    h.root = header;
    h.selectorButton = ui::AddButton(header, "SelectorButton", {0.03f, 0.15f}, {0.16f, 0.85f}, "Sprites/UI/icon_back",
                                     "", Call(c, &GameController::PressLevelSelectorButton))
                           ->gameObject();
    GameObject* label = ui::Rect("LevelLabel", header, {0.18f, 0.1f}, {0.66f, 0.9f});
    c.levelLabel_ = h.levelLabel = PlainLabel(label, 48, Color::white());
    c.SkipButton = ui::AddButton(header, "SkipButton", {0.66f, 0.2f}, {0.83f, 0.8f}, "Sprites/UI/button_orange",
                                 "skip", Call(c, &GameController::ClickSkipeGame))
                       ->gameObject();
    // Hidden until the controller offers it, as not every game or run has a skip button.
    c.SkipButton->SetActive(false);
    h.skipButton = c.SkipButton.get();
    c.inGameTutotialButton = ui::AddButton(header, "TutorialButton", {0.84f, 0.15f}, {0.97f, 0.85f},
                                           "Sprites/UI/icon_help", "", Call(c, &GameController::PressTutorialButton))
                                 ->gameObject();
    h.tutorialButton = c.inGameTutotialButton.get();

    // The empty area the game fills with its own objects. It ends at 0.9, exactly where the header
    // begins, so moving one edge means moving the other.
    GameObject* board = ui::Rect("Board", game, {0, 0}, {1, 0.9f});

    GameObject* ready = ui::Rect("GetReady", game, {0.1f, 0.62f}, {0.9f, 0.74f});
    ui::AddCodedLabel(ready, "get_ready", 72, Color::white())->setRaycastTarget(false);
    ready->SetActive(false);
    c.getReadyText_ = ready;
    c.CountdownTimer_ = TimerDisplay(game, "Countdown", {0, 0}, Color(1, 0.8f, 0.2f, 1));
    c.showTime_ = TimerDisplay(game, "ShowTime", {0, 700}, Color(0.3f, 0.8f, 1, 1));
    GameObject* timer = GameObject::Create("GameTimer", header);
    // Anchored to the header's bottom edge and set 20 units below it, so the time bar lies over
    // the top strip of the board, yet hides together with the header.
    timer->transform().place({0.5f, 0}, {0, -20}, {600, 16});
    auto* timerImage = ui::AddImage(timer, "Sprites/UI/white", Color(1, 0.8f, 0.2f, 1));
    timerImage->setType(engine::ImageType::Filled);
    timerImage->setFillMethod(engine::FillMethod::Horizontal);
    timerImage->setRaycastTarget(false);
    timer->SetActive(false);
    c.GameTimer_ = h.timer = timer;

    // The end panel: shown by the end clips, with the result and the ways on.
    GameObject* end = ui::Rect("EndPanel", game, {0, 0}, {1, 1});
    // The end clips fade the panel through this group's alpha, so the fade needs the component on
    // the very object named "EndPanel".
    end->AddComponent<engine::CanvasGroup>();
    TemplateEndPanel& e = parts.endPanel;
    e.root = end;
    // Catches the taps meant for the board while the result is showing.
    e.dim = Blocker(end, "Dim", Color(0, 0, 0, 0.45f))->gameObject();
    // The panel picture stretches with the panel; its inner line lies a twelfth in from each side,
    // so everything on it stays within [0.1, 0.9] and the texts shrink to their boxes.
    GameObject* panel = ui::Rect("Panel", end, {0.08f, 0.25f}, {0.92f, 0.75f});
    e.panel = panel;
    ui::AddImage(panel, "Sprites/UI/panel");
    c.scoreText_ = e.score = PlainLabel(ui::Rect("Score", panel, {0.1f, 0.7f}, {0.9f, 0.89f}), 96, Color::black());
    e.score->setBold(true);
    e.score->setBestFitRange(48, 96);
    c.levelCompletedText_ = e.text =
        PlainLabel(ui::Rect("Text", panel, {0.1f, 0.44f}, {0.9f, 0.69f}), 44, Color::black());
    e.text->setBestFitRange(26, 44);
    c.finalTimeText_ = e.time =
        PlainLabel(ui::Rect("Time", panel, {0.1f, 0.34f}, {0.9f, 0.43f}), 40, Color(0.2f, 0.2f, 0.2f, 1));
    e.time->setBestFitRange(24, 40);
    // Best fit lets a long translated text shrink within the ranges set above instead of spilling
    // out of its box.
    for (engine::Label* label : {e.score, e.text, e.time}) label->setBestFit(true);
    GameObject* buttons = ui::Rect("Buttons", panel, {0.1f, 0.11f}, {0.9f, 0.32f});
    e.buttons = buttons;
    // Three buttons of 0.31 with two gaps of 0.035 fill the row: 3 * 0.31 + 2 * 0.035 = 1. A
    // change to one width has to be taken up by the others.
    e.levelsButton = ui::AddButton(buttons, "LevelsButton", {0, 0.1f}, {0.31f, 0.9f}, "Sprites/UI/button_grey",
                                   "levels", Call(c, &GameController::PressLevelSelectorButton))
                         ->gameObject();
    c.botRieniciarNormal = ui::AddButton(buttons, "RestartButton", {0.345f, 0.1f}, {0.655f, 0.9f},
                                         "Sprites/UI/button_blue", "restart", Call(c, &GameController::PressRestartButton))
                               ->gameObject();
    c.botNextNormal = ui::AddButton(buttons, "NextButton", {0.69f, 0.1f}, {1, 0.9f}, "Sprites/UI/button_green",
                                    "next", Call(c, &GameController::PressNextLevelButton))
                          ->gameObject();
    // In the daily run it is the only way on.
    c.botNextDaily = ui::AddButton(buttons, "NextDailyButton", {0.2f, 0.1f}, {0.8f, 0.9f},
                                   "Sprites/UI/button_green", "next", Call(c, &GameController::PressNextLevelButton))
                         ->gameObject();
    // It covers part of the same row as the three ordinary buttons, so the two sets must not be
    // shown together. Both next buttons call the same method, which leaves it to the controller to
    // tell a daily run from ordinary play.
    c.botNextDaily->SetActive(false);
    c.endLevelsButton_ = e.levelsButton;
    e.restartButton = c.botRieniciarNormal.get();
    e.nextButton = c.botNextNormal.get();
    e.nextDailyButton = c.botNextDaily.get();
    // Switched off only after its children are built; from here on the clips below switch it on
    // and off.
    end->SetActive(false);

    const std::string prefix(c.identity().prefix);
    auto* anim = game->AddComponent<engine::Animation>();
    // Clips run only when asked for by name; showing the game screen must not bring up the end
    // panel.
    anim->playAutomatically = false;
    // Hides the end panel at time 0, undoing what either end clip has done, so a new level starts
    // with a clear board.
    anim->AddClip(engine::ClipBuilder(prefix + "_WinAnimationReset", 0.05f).active("EndPanel", {{0, false}}).build());
    // Win and lose get the same motion under two names, so the controller can play either. The
    // panel is active from time 0 but stays invisible until 0.2 s, then fades in up to 0.6 s.
    for (const char* name : {"_WinAnimation", "_LoseAnimation"})
        anim->AddClip(engine::ClipBuilder(prefix + name, 0.6f)
                          .active("EndPanel", {{0, true}})
                          .groupAlpha("EndPanel", {{0, 0}, {0.2f, 0}, {0.6f, 1}})
                          .build());
    c.boardAnimation_ = anim;

    c.Game = game;
    parts.game = game;
    parts.board = board;
    game->SetActive(false);
}

// Builds the how-to-play screen with a nearly opaque background that also blocks taps. The demo
// area between title and close button is left empty and handed out as tutorialDemo for the game to
// fill.
void BuildTutorial(GameController& c, GameObject* canvas, TemplateSceneParts& parts) {
    GameObject* tutorial = ui::Rect("Tutorial", canvas, {0, 0}, {1, 1});
    Blocker(tutorial, "Background", Color(0.1f, 0.12f, 0.22f, 0.96f));
    ui::AddCodedLabel(ui::Rect("Title", tutorial, {0.05f, 0.88f}, {0.95f, 0.97f}), "how_to_play", 60, Color::white())
        ->setRaycastTarget(false);
    parts.tutorialDemo = ui::Rect("Demo", tutorial, {0.05f, 0.16f}, {0.95f, 0.86f});
    ui::AddButton(tutorial, "CloseButton", {0.25f, 0.03f}, {0.75f, 0.12f}, "Sprites/UI/button_green", "continue",
                  Call(c, &GameController::PressCloseTutorialButton));
    tutorial->SetActive(false);
    c.Tutorial = tutorial;
    parts.tutorial = tutorial;
}

void BuildFade(GameController& c, TemplateSceneParts& parts) {
    // The fade is a root object with a canvas of its own, so its sorting order can put it above
    // all the game's screens at once.
    GameObject* fade = GameObject::Create(std::string(c.identity().prefix) + "_FadeInOut");
    auto* canvas = fade->AddComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(kGameFadeSortingOrder);
    // Full screen and a raycast target: no tap reaches the screens while the fade runs.
    ui::AddImage(ui::Rect("Image", fade, {0, 0}, {1, 1}), "Sprites/UI/white", Color(0, 0, 0, 0));
    // The component sits on the same object as the animation whose clip fires the events, and
    // needs the controller to pass the screen change on.
    fade->AddComponent<XX_FadeFunctions>()->controller_ = &c;
    auto* anim = fade->AddComponent<engine::Animation>();
    // The image is fully black from 0.05 s before the change to 0.05 s after it, so ChangeLayer
    // swaps the screens unseen even when a frame lands slightly late. The change time must stay
    // more than 0.05 s away from both ends of the clip, or the keys fall out of order.
    anim->setClip(engine::ClipBuilder(std::string(c.identity().prefix) + "_Fade", kGameFadeLength)
                      .alpha("Image", {{0, 0}, {kGameFadeChangeTime - 0.05f, 1},
                                       {kGameFadeChangeTime + 0.05f, 1}, {kGameFadeLength, 0}})
                      .event(kGameFadeChangeTime, "ChangeLayer")
                      .event(kGameFadeLength, "Disable")
                      .build());
    // Stays off until a change of screen needs it; left on, its invisible image would block every
    // tap.
    fade->SetActive(false);
    c.FadeInOut = fade;
    parts.fade = fade;
}

}  // namespace

// Builds everything for a controller that already exists and knows its identity, since the
// builders read its scene name for titles and its prefix for object and clip names. Call it once
// per scene: a second call would build a second set of objects and point the controller at that
// one.
TemplateSceneParts BuildTemplateScene(GameController& controller, const TemplateSceneOptions& options) {
    if (options.withHub) BuildHubObject();
    TemplateSceneParts parts;
    parts.controllerObject = controller.gameObject();

    // The main camera follows the window, so the games' sizes read the real screen's shape.
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = engine::Camera::kMainTag;
    camera->AddComponent<engine::Camera>();
    parts.camera = camera;

    // A portrait column, as the hub's screens: wider screens show it centred over a backdrop.
    ui::AddScreenBackdrop("Sprites/Splash/background");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->setPortraitColumn(true);
    parts.canvas = canvas;
    // Created in this order on one canvas, so the tutorial lies above the game and can be opened
    // in the middle of a level.
    BuildSelector(controller, canvas, options, parts);
    BuildGame(controller, canvas, options, parts);
    BuildTutorial(controller, canvas, parts);
    BuildFade(controller, parts);

    // The level button is copied once per level; the original stays out of sight.
    GameObject* templates = GameObject::Create("Templates");
    // The parent is switched off before the button is built below it, and the button's own active
    // flag stays on, so a copy placed under an active parent shows without being switched on.
    templates->SetActive(false);
    controller.levelButtonPrefab_ = BuildLevelButtonTemplate(templates);
    return parts;
}

// Gives the names from just below ancestor down to object, joined by "/", by walking up the
// parents and putting each name in front. For ancestor "Templates" and the label object "Code" it
// first holds "Code", then "LevelButton/Code", and stops at "Templates".
std::string PathBelow(const GameObject* ancestor, const GameObject* object) {
    std::string path;
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == ancestor) return path;
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    // The top was reached without meeting ancestor. The result is empty, just as when object is
    // ancestor itself, so a caller cannot tell the two apart by the path alone.
    return {};
}

}  // namespace mentis::games
