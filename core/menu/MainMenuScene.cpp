/*
 * Builds the main menu scene in code: hub object, canvas with its controller, header, daily
 * button, the scrolling column of category cards and the panels over them. BuildMainMenuScene runs
 * the steps and stores the parts that change later in Ctrl_MainMenu's references. BuildCard makes
 * one card per category, gives its Area component the parts it needs, and calls BuildIcon for
 * every game and once more for a random one. Click handlers hold an engine::Ref to their component
 * and do nothing when it gives null.
 */
#include "core/menu/MainMenuScene.h"

#include <tuple>

#include "core/GameManager.h"
#include "core/HubObject.h"
#include "core/SetText.h"
#include "core/UiBuild.h"
#include "core/catalog/GameCatalog.h"
#include "core/daily/DailyPanels.h"
#include "core/guided/GuidedTestScene.h"
#include "core/menu/AppOpenLoadingScreen.h"
#include "core/menu/Ctrl_MainMenu.h"
#include "core/menu/MenuCategories.h"
#include "core/menu/MenuArt.h"
#include "core/menu/MenuComponents.h"
#include "core/settings/SettingsPanels.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/ui/BestFitGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace mentis {
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

// Card geometry in canvas units.
constexpr float kCardHeader = 230;   // title, step and progress above the icons
constexpr float kCardFooter = 30;
constexpr Vec2 kCell{220, 290};
constexpr Vec2 kCellSpacing{20, 16};
constexpr float kIconSize = 196;

// Rounds the icon count up to whole rows and adds spacing between rows, not after the last one.
// Two rows give 230 + 2 * 290 + 16 + 30 = 856 units. The count has to include the random icon.
float CardHeight(int icons) {
    const int rows = (icons + menu::kIconColumns - 1) / menu::kIconColumns;
    return kCardHeader + rows * kCell.y + (rows - 1) * kCellSpacing.y + kCardFooter;
}

// Smallest size of a menu text: a longer name wraps (hyphenated if need be) instead of shrinking more.
constexpr int kReadableFloor = 22;

// The menu's texts that read as one set: every game name at one size, every card title at one.
struct MenuTextSets {
    // Both groups live on objects under the scroll view; the struct only passes their pointers
    // along while the cards are built.
    engine::BestFitGroup* names;
    engine::BestFitGroup* titles;
};

// Puts the controller on the cell, the picture and its button on the child "Icon", and the name
// label below. The child's name matters: BuildCard looks up "Icon" on the returned cell to tint it
// when a game has no picture.
GameObject* BuildIcon(GameObject* grid, GameObject* card, const JuegoCognitivo& juego, bool random,
                      const std::string& nameCode, Color ink, engine::BestFitGroup* names) {
    GameObject* cell = GameObject::Create(random ? "Random" : juego.sEscena, grid);
    cell->transform().setRect(true);
    auto* ctrl = cell->AddComponent<Ctrl_IconoJuegoCognitivo>();
    ctrl->juego = juego;
    ctrl->area = card;
    ctrl->randomGame = random;

    GameObject* icon = GameObject::Create("Icon", cell);
    // The centre lies 196 / 2 + 4 = 102 units below the cell's top edge, so the picture has 4
    // units free above it and ends at 200.
    icon->transform().place({0.5f, 1}, {0, -kIconSize / 2 - 4}, {kIconSize, kIconSize});
    auto* image = icon->AddComponent<engine::Image>();
    image->setPreserveAspect(true);
    ctrl->imgIcono = image;
    auto* button = icon->AddComponent<engine::Button>();
    Ref<Ctrl_IconoJuegoCognitivo> ref(ctrl);
    button->onClick.Subscribe([ref] {
        if (Ctrl_IconoJuegoCognitivo* c = ref.get()) c->ClickJuego();
    });

    GameObject* name = GameObject::Create("Name", cell);
    name->transform().stretch();
    // With both vertical anchors on the bottom edge, the offsets alone set the height: 290 - 196 -
    // 8 = 86 units. The label therefore starts 4 units below the picture, and it reaches 6 units
    // past the cell on each side.
    name->transform().setAnchors({0, 0}, {1, 0});
    name->transform().setOffsetMin({-6, 0});
    name->transform().setOffsetMax({6, kCell.y - kIconSize - 8});
    names->add(menu::FittedLabel(name, nameCode, 28, kReadableFloor, ink, true));
    return cell;
}

// Creates the card from top to bottom and stores in Area the title row, step text, badge, bar,
// score label and icon grid. The step text and badge start at the first step, and the score label
// gets no text here.
GameObject* BuildCard(GameObject* cards, const menu::MenuCategory& category, const MenuTextSets& sets) {
    const std::string art(category.artName);
    const std::vector<const GameEntry*> games = catalog::GamesOf(category.category);
    const Color color = menu::CategoryColor(art);
    const Color ink = Color::rgba8(48, 52, 64);
    const Color strong = color * Color(0.72f, 0.72f, 0.72f, 1);
    // The extra one is the random icon added last. The heights of both the card and its grid
    // follow from this count, so a further icon must be counted here too.
    const int icons = static_cast<int>(games.size()) + 1;

    GameObject* card = GameObject::Create("Area_" + art, cards);
    card->transform().setRect(true);
    auto* element = card->AddComponent<engine::LayoutElement>();
    // The column that holds the cards takes their preferred height without stretching it, so this
    // value decides how tall the card is.
    element->preferredHeight = CardHeight(icons);
    const std::string cardArt = "Sprites/Menu/card_" + art;
    auto* bg = card->AddComponent<engine::Image>();
    // The card's own picture carries its colour; the plain stand-in takes it as a tint.
    bg->setColor(engine::Resources::SpriteExists(cardArt) ? Color::white() : Color::lerp(color, Color::white(), 0.8f));
    bg->setSprite(menu::SpriteOr(cardArt, "Sprites/UI/rounded_rect"));
    bg->setType(engine::ImageType::Sliced);
    bg->setPixelsPerUnitMultiplier(2);  // a slimmer frame than the picture's own border
    // Lets a touch on the card's background pass through to the scroll view behind it.
    bg->setRaycastTarget(false);

    auto* area = card->AddComponent<Area>();
    // One prefix for each game, in the same order as the icons below; the random icon adds none.
    for (const GameEntry* g : games) area->gamesPrefix.push_back(g->LevelPrefix());

    GameObject* titles = menu::TopRect("Titulos", card, 44, 30, 44, 200);
    area->titulos = titles;
    engine::Label* title = menu::FittedLabel(menu::TopRect("Title", titles, 0, 0, 400, 90),
                                             std::string(category.titleKey), 56, 28, strong, true);
    title->setAlignment(engine::TextAnchor::MiddleLeft);
    sets.titles->add(title);

    GameObject* step = menu::TopRect("Step", titles, 500, 10, 110, 80);
    area->levelTxt = menu::FittedLabel(ui::Rect("Text", step, {0, 0}, {1, 1}), "nivel_1", 36, 18, ink, true);
    area->levelTxt->setAlignment(engine::TextAnchor::MiddleRight);
    GameObject* badge = menu::TopRect("Badge", titles, 892 - 100, -6, 0, 94);
    auto* medal = badge->AddComponent<engine::Image>();
    medal->setPreserveAspect(true);
    medal->setRaycastTarget(false);
    // Slot i holds picture i + 1, so slot 0 is step_1, the badge shown until another is set.
    for (int i = 0; i < 4; ++i) area->stepSprites[i] = menu::SpriteOr("Sprites/Menu/step_" + std::to_string(i + 1), "");
    medal->setSprite(area->stepSprites[0]);
    area->stepBadge = medal;

    GameObject* bar = menu::TopRect("Progress", titles, 0, 118, 240, 164);
    auto* frame = bar->AddComponent<engine::Image>();
    frame->setSprite(menu::SpriteOr("Sprites/Menu/progress_frame", "Sprites/UI/rounded_rect"));
    frame->setType(engine::ImageType::Sliced);
    frame->setRaycastTarget(false);
    GameObject* fillObject = ui::Rect("Fill", bar, {0, 0}, {1, 1});
    auto* fill = fillObject->AddComponent<engine::Image>();
    fill->setSprite(menu::SpriteOr("Sprites/Menu/progress_fill", "Sprites/UI/white"));
    fill->setType(engine::ImageType::Sliced);
    // Only the fill takes the category's colour; the frame around it keeps its own.
    fill->setColor(color);
    fillObject->AddComponent<SlicedBarFill>();
    fill->setRaycastTarget(false);
    area->progressBarGO = bar;
    area->progressBarFA = fill;

    auto* score = menu::TopRect("Score", titles, 672, 108, 0, 174)->AddComponent<engine::Label>();
    score->setFontSize(34);
    score->setBold(true);
    score->setBestFit(true);
    // Longer scores may shrink from 34 down to 18 to stay within the label.
    score->setBestFitRange(18, 34);
    score->setAlignment(engine::TextAnchor::MiddleRight);
    score->setColor(ink);
    score->setRaycastTarget(false);
    area->scoreTxt = score;

    // The last number is the lower edge measured from the card's top. With two rows the grid runs
    // from 230 to 856 - 30 = 826, which is 596 units, exactly 2 * 290 + 16.
    GameObject* grid = menu::TopRect("Games", card, 30, kCardHeader, 30, CardHeight(icons) - kCardFooter);
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // CardHeight divides by the same constant. If the two differed, the rows laid out would no
    // longer match the height reserved for them.
    layout->setConstraintCount(menu::kIconColumns);
    layout->setCellSize(kCell);
    layout->setSpacing(kCellSpacing);
    area->gridJuegos = grid;

    const std::string areaName(category.analyticsName);
    for (const GameEntry* g : games) {
        const std::string scene(g->scene);
        const std::string iconArt = "Sprites/Menu/Games/" + scene;
        // Checked apart from SpriteOr, which returns a usable sprite either way and so cannot tell
        // whether the tint below is needed.
        const bool hasArt = engine::Resources::SpriteExists(iconArt);
        JuegoCognitivo juego{scene, menu::SpriteOr(iconArt, "Sprites/UI/rounded_rect"), scene, areaName};
        GameObject* cell = BuildIcon(grid, card, juego, false, scene, ink, sets.names);
        // Without its picture an icon still shows the category's colour.
        if (!hasArt) cell->FindChild("Icon")->GetComponent<engine::Image>()->setColor(color);
    }
    // The random entry carries the category's name where a game has its scene name, and its third
    // field stays blank. The flag passed to BuildIcon marks the cell as random.
    JuegoCognitivo random{areaName, menu::SpriteOr("Sprites/Menu/Random/" + art, "Sprites/UI/icon_help"), "",
                          areaName};
    BuildIcon(grid, card, random, true, "random_game", ink, sets.names);
    return card;
}

// Builds the prompt completely and leaves it hidden; ShowExitPrompt switches it through
// goExitPrompt. Its own canvas sorts at 110, which puts it over the menu but below the app-open
// loading screen at 25000.
void BuildExitPrompt(GameObject* canvas, Ctrl_MainMenu* menu) {
    GameObject* root = ui::Rect("ExitPrompt", canvas, {0, 0}, {1, 1});
    auto* sorting = root->AddComponent<engine::Canvas>();
    sorting->setOverrideSorting(true);
    sorting->setSortingOrder(110);
    // Covers the whole area behind the panel, so that a tap beside the question does not reach the
    // menu.
    ui::AddImage(ui::Rect("Dim", root, {0, 0}, {1, 1}), "Sprites/UI/white", Color(0, 0, 0, 0.6f));
    GameObject* panel = ui::Rect("Panel", root, {0.08f, 0.36f}, {0.92f, 0.64f});
    ui::AddImage(panel, "Sprites/UI/panel")->setType(engine::ImageType::Sliced);
    menu::FittedLabel(ui::Rect("Question", panel, {0.08f, 0.5f}, {0.92f, 0.9f}), "exit_question", 50, 26,
                      Color::rgba8(40, 44, 52), true);
    Ref<Ctrl_MainMenu> ref(menu);
    // Each row gives the object name, text code, picture, lower-left and upper-right anchors, and
    // whether the button confirms.
    for (auto [name, code, sprite, min, max, yes] :
         {std::tuple{"Yes", "exit_yes", "Sprites/UI/button_red", Vec2{0.08f, 0.12f}, Vec2{0.46f, 0.38f}, true},
          std::tuple{"No", "exit_no", "Sprites/UI/button_green", Vec2{0.54f, 0.12f}, Vec2{0.92f, 0.38f}, false}}) {
        // The flag is copied into the handler by an init-capture, because the loop's tuple is long
        // gone when a click arrives.
        engine::Button* b = ui::AddButton(panel, name, min, max, sprite, code, [ref, yes = yes] {
            if (Ctrl_MainMenu* m = ref.get()) yes ? m->ExitPrompt_YES() : m->ExitPrompt_NO();
        });
        b->gameObject()->GetComponent<engine::Image>()->setType(engine::ImageType::Sliced);
        b->gameObject()->FindChild("Text")->GetComponent<engine::Label>()->setColor(Color::white());
    }
    root->SetActive(false);
    menu->goExitPrompt = root;
}

// One face of the daily button: its picture, the title and a caption, all on the button's lit face
// (inside the picture's lip, also at the height of the nudge).
GameObject* BuildDailyFace(GameObject* button, const std::string& name, const std::string& art,
                           const std::string& fallback, const std::string& captionName, const std::string& captionCode) {
    // All parts sit under one node, so a face can be hidden, shown or scaled as a whole.
    GameObject* face = ui::Rect(name, button, {0, 0}, {1, 1});
    GameObject* icon = ui::Rect("Icon", face, {0.06f, 0.22f}, {0.16f, 0.78f});
    auto* picture = ui::AddImage(icon, "");
    // Set in a second step because SpriteOr yields a sprite, while AddImage takes a path.
    picture->setSprite(menu::SpriteOr(art, fallback));
    picture->setPreserveAspect(true);
    picture->setRaycastTarget(false);
    // Title and caption share the same width and meet at half height: the title takes 0.5 to 0.78,
    // the caption 0.22 to 0.5.
    menu::FittedLabel(ui::Rect("Title", face, {0.18f, 0.5f}, {0.82f, 0.78f}), "daily_title", 46, kReadableFloor,
                      Color::white(), true)
        ->setAlignment(engine::TextAnchor::MiddleLeft);
    menu::FittedLabel(ui::Rect(captionName, face, {0.18f, 0.22f}, {0.82f, 0.5f}), captionCode, 36, kReadableFloor,
                      Color::white())
        ->setAlignment(engine::TextAnchor::MiddleLeft);
    return face;
}

// Creates the button with its two faces, the nudge animation and the tick, then gives
// Ctrl_BotDaily the faces and the menu controller the tick.
void BuildDailyButton(GameObject* canvas, Ctrl_MainMenu* menu) {
    Ref<Ctrl_MainMenu> ref(menu);
    engine::Button* button = ui::AddButton(canvas, "DailyButton", {0.04f, 0.815f}, {0.96f, 0.9f},
                                           "Sprites/UI/button_orange", "", [ref] {
                                               if (Ctrl_MainMenu* m = ref.get()) m->ClickDaily();
                                           });
    GameObject* daily = button->gameObject();
    daily->GetComponent<engine::Image>()->setType(engine::ImageType::Sliced);
    // The button picture is drawn for a lower button: wider borders keep its lit face in one piece.
    daily->GetComponent<engine::Image>()->setPixelsPerUnitMultiplier(0.5f);
    // The face that invites the player and the one once today's run is done; the daily button
    // proper switches them by the day's state.
    GameObject* face = BuildDailyFace(daily, "PlayNow", "Sprites/Menu/daily_play", "Sprites/UI/icon_next", "Play",
                                      "daily_play_now");
    GameObject* done = BuildDailyFace(daily, "Done", "Sprites/Menu/daily_done", "Sprites/UI/icon_check", "Caption",
                                      "daily_done");
    // Both faces fill the same area, so only one may show at the start.
    done->SetActive(false);
    // A nudge every second while the run is still to play.
    auto nudge = engine::ClipBuilder("DailyButtonNudge", 0.5f)
                     .scale("PlayNow", {{0, {1, 1}}, {0.15f, {1.04f, 1.08f}}, {0.5f, {1, 1}}}, engine::Interp::Smooth)
                     .build();
    // Holds the face at its plain size between nudges. Both clips find it by the child name
    // "PlayNow", so renaming that child would stop the animation from reaching it.
    auto idle = engine::ClipBuilder("DailyButtonIdle", 0.1f).scale("PlayNow", {{0, {1, 1}}}).build();
    auto controller = std::make_shared<engine::AnimatorController>();
    // The "mover" trigger starts the nudge from any state, and the way back to Idle needs no
    // trigger: it is taken once the nudge has played through.
    controller->state("Idle", idle, 1, true)
        .state("Mover", nudge)
        .transition(engine::AnimatorController::kAnyState, "mover", "Mover")
        .transition("Mover", "", "Idle", 1.0f)
        .defaultState("Idle");
    daily->AddComponent<engine::Animator>()->setController(controller);
    auto* bot = daily->AddComponent<daily::Ctrl_BotDaily>();
    bot->objDone = done;
    bot->objPlayNow = face;
    GameObject* tick = ui::Rect("Check", daily, {0.85f, 0.22f}, {0.95f, 0.78f});
    ui::AddImage(tick, "Sprites/UI/icon_check")->setPreserveAspect(true);
    tick->GetComponent<engine::Image>()->setRaycastTarget(false);
    // Stays hidden until CheckDailyButton finds today's record set to 1.
    tick->SetActive(false);
    menu->checkDailyButton = tick;
}

}  // namespace

// The controller is created before the header, daily button and panels, since each of them takes
// its pointer or a Ref to it. The settings panel, exit prompt and guided test are added after the
// scroll view so that they lie over the cards.
void BuildMainMenuScene() {
    BuildHubObject();
    ui::AddScreenBackdrop("Sprites/Menu/background");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->setPortraitColumn(true);
    auto* menu = canvas->AddComponent<Ctrl_MainMenu>();
    canvas->AddComponent<Ctrl_Menu>();
    ui::AddImage(ui::Rect("Background", canvas, {0, 0}, {1, 1}), "")
        ->setSprite(menu::SpriteOr("Sprites/Menu/background", "Sprites/Splash/background"));

    // The three bands do not overlap: the header starts at 0.905, the daily button spans 0.815 to
    // 0.9, and the scroll view ends at 0.805.
    GameObject* header = ui::Rect("Header", canvas, {0, 0.905f}, {1, 1});
    menu::FittedLabel(ui::Rect("Title", header, {0.05f, 0.1f}, {0.8f, 0.9f}), "game_title", 80, 40, Color::rgba8(69, 56, 140),
                      true)
        ->setAlignment(engine::TextAnchor::MiddleLeft);
    Ref<Ctrl_MainMenu> ref(menu);
    ui::AddButton(header, "SettingsButton", {0.84f, 0.18f}, {0.96f, 0.82f}, "Sprites/UI/icon_settings", "", [ref] {
           if (Ctrl_MainMenu* m = ref.get()) m->MostrarSettings(true);
       })
        ->gameObject()
        ->GetComponent<engine::Image>()
        ->setPreserveAspect(true);

    BuildDailyButton(canvas, menu);

    GameObject* scroll = ui::Rect("Scroll", canvas, {0, 0}, {1, 0.805f});
    // Cuts the cards off at the view's edge; otherwise scrolled cards would run over the daily
    // button and the header.
    scroll->AddComponent<engine::RectMask>();
    // The view takes drags anywhere, between the cards too.
    ui::AddImage(scroll, "Sprites/UI/white", Color::clear());
    auto* view = scroll->AddComponent<engine::ScrollRect>();
    view->setHorizontal(false);
    view->setVertical(true);
    GameObject* cards = GameObject::Create("Areas", scroll);
    // The pivot at the top centre makes the list grow downwards. The anchors set next stretch it
    // to the view's full width, so the zero size leaves only the height open, and the column's fit
    // supplies that.
    cards->transform().place({0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    cards->transform().setAnchors({0, 1}, {1, 1});
    auto* column = cards->AddComponent<engine::VerticalLayoutGroup>();
    column->setPadding({40, 40, 16, 60});
    column->setSpacing(36);
    // Width and height of the cards are both controlled, but only the width is stretched, so each
    // card keeps the preferred height from BuildCard. The fit then makes the list as tall as its
    // cards, gaps and padding, which gives the view its scroll range.
    column->setChildControlSize(true, true);
    column->setChildForceExpand(true, false);
    column->setFit(engine::FitMode::Unconstrained, engine::FitMode::PreferredSize);
    view->setContent(cards);
    scroll->AddComponent<Ctrl_AreanAnim>()->_scrollRect = view;
    // Ctrl_MainMenu::Start shuffles the children of this object, so nothing but cards belongs in
    // it.
    menu->areas = cards;
    // The groups hang under the scroll view and not under the card list, where the column would
    // lay them out and the shuffle would move them like cards.
    const MenuTextSets sets{GameObject::Create("NameSizes", scroll)->AddComponent<engine::BestFitGroup>(),
                            GameObject::Create("TitleSizes", scroll)->AddComponent<engine::BestFitGroup>()};
    for (const auto& category : menu::Categories()) BuildCard(cards, category, sets);

    BuildMenuSettingsPanel(canvas, menu);
    BuildExitPrompt(canvas, menu);
    // The guided first-launch test and the data-protection notice sit over the menu.
    CustomExperience::AttachGuidedTest(canvas);
    // The start of the run waits here while an app-open ad may come (once per run).
    BuildAppOpenLoadingScreen();
}

}  // namespace mentis
