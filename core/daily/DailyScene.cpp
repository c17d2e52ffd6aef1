/*
 * Builds the whole daily challenge scene in code: hub object, backdrop, header, calendar, play
 * area and result window. Each helper creates objects under a parent with anchors given as
 * fractions of it, adds the controlling component and hands it references to the parts it will
 * drive. Buttons reach their components through Call, so a component has to exist before the
 * buttons that use it. The scene's own states, such as the result window and the day marks, start
 * hidden and are left to those components to show.
 */
#include "core/daily/DailyScene.h"

#include <string>

#include "core/HubObject.h"
#include "core/UiBuild.h"
#include "core/daily/DailyCalendarView.h"
#include "core/daily/DailyScreens.h"
#include "core/texts/TextKeys.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"

namespace mentis::daily {
using engine::Color;
using engine::GameObject;

namespace {
const Color kInk = Color::rgba8(40, 44, 70);
const Color kPanel = Color::rgba8(250, 248, 240);
const Color kDoneGreen = Color::rgba8(70, 170, 90);
const Color kMissedRed = Color::rgba8(200, 70, 60, 170);
const Color kTodayRing = Color::rgba8(250, 170, 40);

// A button calling a member of a component that may be gone by the time of the tap.
template <class T, class Fn>
std::function<void()> Call(T* target, Fn fn) {
    // The callback holds an engine reference and not the raw pointer, and looks it up at each tap;
    // once the component is gone the tap does nothing.
    engine::Ref<T> ref(target);
    return [ref, fn] {
        if (T* t = ref.get()) (t->*fn)();
    };
}

engine::Label* PlainLabel(GameObject* o, int size, Color color) {
    auto* label = o->AddComponent<engine::Label>();
    label->setFontSize(size);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setColor(color);
    return label;
}

GameObject* BuildDayTemplate(GameObject* parent) {
    // Zero-size anchors: the template has no useful size of its own, and a copy gets its size from
    // wherever it is laid out.
    GameObject* cell = ui::Rect("DiaTemplate", parent, {0, 0}, {0, 0});
    auto* c = cell->AddComponent<Ctrl_DiaCalendario>();
    // The marks are created before the number, which puts them ahead of it in child order. The
    // ring is larger than the green disc, 0.08 to 0.92 against 0.15 to 0.85, so today's cell can
    // show both at once.
    GameObject* today = ui::Rect("Hoy", cell, {0.08f, 0.04f}, {0.92f, 0.96f});
    ui::AddImage(today, "Sprites/UI/circle", kTodayRing)->setPreserveAspect(true);
    GameObject* done = ui::Rect("Realizado", cell, {0.15f, 0.1f}, {0.85f, 0.9f});
    ui::AddImage(done, "Sprites/UI/circle", kDoneGreen)->setPreserveAspect(true);
    // Small, in a corner: most past days of a casual player are missed ones.
    GameObject* missed = ui::Rect("NoRealizado", cell, {0.68f, 0.06f}, {0.92f, 0.3f});
    ui::AddImage(missed, "Sprites/UI/icon_cross", kMissedRed)->setPreserveAspect(true);
    c->txtDia = PlainLabel(ui::Rect("Dia", cell, {0, 0}, {1, 1}), 46, kInk);
    c->imgDiaAct = today;
    c->imgRealizado = done;
    c->imgNoRealizado = missed;
    // All three marks start off, so a copied cell shows a bare number until its marks are chosen.
    // The template is switched off as well, so that it does not appear in the panel as a day.
    for (GameObject* mark : {today, done, missed}) mark->SetActive(false);
    cell->SetActive(false);
    return cell;
}

void BuildCalendar(GameObject* canvas) {
    GameObject* panel = ui::Rect("Calendario", canvas, {0.05f, 0.36f}, {0.95f, 0.86f});
    // Sliced, so the frame keeps its width however tall the screen's shape makes the panel.
    ui::AddImage(panel, "Sprites/UI/panel", kPanel)->setType(engine::ImageType::Sliced);
    // Added before the arrows below, whose callbacks need the component to point at.
    auto* cal = panel->AddComponent<Ctrl_CalendarioDaily>();

    // Everything inside the frame: the rows start a little over the picture's inner line.
    GameObject* header = ui::Rect("Mes", panel, {0.06f, 0.86f}, {0.94f, 0.965f});
    auto* prev = ui::AddButton(header, "FlechaAnt", {0, 0.08f}, {0.12f, 0.92f}, "Sprites/UI/icon_back", "",
                               Call(cal, &Ctrl_CalendarioDaily::ClickAntMes));
    auto* next = ui::AddButton(header, "FlechaSig", {0.88f, 0.08f}, {1, 0.92f}, "Sprites/UI/icon_next", "",
                               Call(cal, &Ctrl_CalendarioDaily::ClickSigMes));
    // The arrow's image sits on the button object itself. The header is wide and low, so without
    // this the icons would be stretched to the button's rectangle.
    prev->gameObject()->GetComponent<engine::Image>()->setPreserveAspect(true);
    next->gameObject()->GetComponent<engine::Image>()->setPreserveAspect(true);
    cal->imgFlechaAnt = prev->gameObject()->GetComponent<engine::Image>();
    cal->imgFlechaSig = next->gameObject()->GetComponent<engine::Image>();
    // Month and year side by side, centred as one title.
    GameObject* title = ui::Rect("Titulo", header, {0.14f, 0}, {0.86f, 1});
    auto* row = title->AddComponent<engine::HorizontalLayoutGroup>();
    row->setSpacing(18);
    row->setChildAlignment(engine::TextAnchor::MiddleCenter);
    // The row sets the children's sizes, so the zero-width anchors of the two labels below do not
    // matter. Spare width is not shared out, which keeps month and year together in the middle,
    // while the height is filled.
    row->setChildControlSize(true, true);
    row->setChildForceExpand(false, true);
    cal->txtNombreMes = ui::AddCodedLabel(ui::Rect("NombreMes", title, {0, 0}, {0, 1}), "Enero", 54, kInk);
    // Multiplying by white with 0.7 alpha keeps the ink colour and makes the year fainter than the
    // month.
    cal->txtAnio = PlainLabel(ui::Rect("Anio", title, {0, 0}, {0, 1}), 54, kInk * Color(1, 1, 1, 0.7f));

    // Spans the same 0.06 to 0.94 of the panel as the grid below, so the headings and the days
    // share their outer edges.
    GameObject* weekdays = ui::Rect("DiasSemana", panel, {0.06f, 0.77f}, {0.94f, 0.85f});
    for (int i = 0; i < 7; ++i) {
        // Each heading takes a seventh of the width: the first runs from 0 to 1/7, the last from
        // 6/7 to 1.
        const float x0 = i / 7.f, x1 = (i + 1) / 7.f;
        ui::AddCodedLabel(ui::Rect("Dia" + std::to_string(i + 1), weekdays, {x0, 0}, {x1, 1}),
                          std::string(texts::kWeekdayKeys[i]), 40, kInk);
    }

    GameObject* grid = ui::Rect("Grid", panel, {0.06f, 0.045f}, {0.94f, 0.765f});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // The column count comes from CalendarCellFit, the component added to the same object below,
    // so the two cannot disagree.
    layout->setConstraintCount(CalendarCellFit::kColumns);
    layout->setSpacing({6, 6});
    layout->setChildAlignment(engine::TextAnchor::UpperCenter);
    grid->AddComponent<CalendarCellFit>();
    cal->gLayout = grid;
    // Parented to the panel and not to the grid, so the template is not one of the grid's own
    // children.
    cal->pfDiaCalendario = BuildDayTemplate(panel);
}

void BuildResult(GameObject* canvas, Ctrl_DailyChallenge* screen) {
    GameObject* root = ui::Rect("Resultado", canvas, {0, 0}, {1, 1});
    // A black layer at 60 percent over the full canvas dims the scene behind the window.
    ui::AddImage(root, "Sprites/UI/white", Color(0, 0, 0, 0.6f));
    GameObject* panel = ui::Rect("Panel", root, {0.06f, 0.14f}, {0.94f, 0.86f});
    ui::AddImage(panel, "Sprites/UI/panel", kPanel)->setType(engine::ImageType::Sliced);
    auto* fin = panel->AddComponent<Ctrl_DailyFin>();
    ui::AddCodedLabel(ui::Rect("Titulo", panel, {0.05f, 0.86f}, {0.95f, 0.97f}), "daily_result_title", 48, kInk)
        ->setBold(true);

    for (int k = 0; k < 5; ++k) {
        // Rows step down by 0.1 and are 0.09 tall: the first spans 0.75 to 0.84, the last 0.35 to
        // 0.44. That stays clear of the mean's line, whose top is at 0.33.
        const float top = 0.84f - k * 0.1f;
        // Inside the panel picture's frame, which takes about a tenth of its width on each side.
        GameObject* row = ui::Rect("Juego" + std::to_string(k), panel, {0.1f, top - 0.09f}, {0.9f, top});
        auto* r = row->AddComponent<Ctrl_PuntosJuegoDaily>();
        r->imgIcono = ui::AddImage(ui::Rect("Icono", row, {0, 0.1f}, {0.14f, 0.9f}), "Sprites/UI/icon_star");
        r->txtNombreJuego = ui::AddCodedLabel(ui::Rect("Nombre", row, {0.16f, 0}, {0.78f, 1}), "", 30, kInk);
        r->txtPuntos = PlainLabel(ui::Rect("Puntos", row, {0.8f, 0}, {1, 1}), 32, kInk);
        // The list keeps the rows from top to bottom, so an index in it is also the row's place on
        // screen.
        fin->lPuntosJuego.emplace_back(r);
    }
    ui::AddCodedLabel(ui::Rect("MediaTitulo", panel, {0.1f, 0.25f}, {0.6f, 0.33f}), "daily_result_mean", 34, kInk);
    fin->txtMedia = PlainLabel(ui::Rect("Media", panel, {0.6f, 0.25f}, {0.9f, 0.33f}), 40, kInk);
    fin->txtMedia->setBold(true);

    for (engine::Button* button :
         {ui::AddButton(panel, "BtnReplay", {0.1f, 0.08f}, {0.48f, 0.18f}, "Sprites/UI/button_blue", "daily_replay",
                        Call(fin, &Ctrl_DailyFin::CLickReplay)),
          ui::AddButton(panel, "BtnOk", {0.52f, 0.08f}, {0.9f, 0.18f}, "Sprites/UI/button_green", "daily_ok",
                        Call(fin, &Ctrl_DailyFin::ClickOk))}) {
        // Half-width buttons: a long caption shrinks a little to stay off the rounded ends.
        GameObject* caption = button->gameObject()->FindChild("Text");
        // The caption is narrowed to the middle 80 percent of the button before best fit is turned
        // on; the text may then go from size 34 down to 22 to stay inside it.
        caption->transform().setAnchors({0.1f, 0.15f}, {0.9f, 0.85f});
        auto* label = caption->GetComponent<engine::Label>();
        label->setBestFit(true);
        label->setBestFitRange(22, 34);
    }
    screen->objResultado = root;
    // Hidden after all its parts are built; the screen component keeps the reference it needs to
    // show the window later.
    root->SetActive(false);
}
}  // namespace

void BuildDailyChallengeScene() {
    // The hub comes first, as the daily screens work on the run it holds.
    BuildHubObject();
    ui::AddScreenBackdrop("Sprites/Splash/background");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->setPortraitColumn(true);
    ui::AddImage(ui::Rect("Background", canvas, {0, 0}, {1, 1}), "Sprites/Splash/background");
    // Created ahead of the buttons because their callbacks, and the references filled in further
    // down, belong to it.
    auto* screen = canvas->AddComponent<Ctrl_DailyChallenge>();

    ui::AddButton(canvas, "BtnHome", {0.03f, 0.9f}, {0.15f, 0.97f}, "Sprites/UI/icon_home", "",
                  Call(screen, &Ctrl_DailyChallenge::ClickHome));
    ui::AddButton(canvas, "BtnHelp", {0.85f, 0.9f}, {0.97f, 0.97f}, "Sprites/UI/icon_help", "",
                  Call(screen, &Ctrl_DailyChallenge::ClickHelp));
    ui::AddCodedLabel(ui::Rect("Titulo", canvas, {0.17f, 0.9f}, {0.83f, 0.97f}), "daily_title", 52, Color::white())
        ->setBold(true);
    // Two lines in the longest languages: a little smaller there rather than cut.
    engine::Label* subtitle = ui::AddCodedLabel(ui::Rect("Subtitulo", canvas, {0.08f, 0.86f}, {0.92f, 0.9f}),
                                                "daily_subtitle", 30, Color::white());
    // Best fit may bring the subtitle from 30 down to 22, so a long translation can wrap within
    // its narrow strip.
    subtitle->setBestFit(true);
    subtitle->setBestFitRange(22, 30);

    BuildCalendar(canvas);

    screen->BtnPlay = ui::AddButton(canvas, "BtnPlay", {0.2f, 0.2f}, {0.8f, 0.3f}, "Sprites/UI/button_green",
                                    "daily_play_now", Call(screen, &Ctrl_DailyChallenge::Play))
                          ->gameObject();
    // Covers the same area as the play button and a little more, 0.15 to 0.85 against 0.2 to 0.8,
    // so the two must not be shown together. It is an image without a button component and has no
    // tap action.
    GameObject* cantPlay = ui::Rect("BtnCantPlay", canvas, {0.15f, 0.2f}, {0.85f, 0.32f});
    ui::AddImage(cantPlay, "Sprites/UI/button_grey")->setType(engine::ImageType::Sliced);
    // Both lines on the button's face, clear of its lip.
    ui::AddCodedLabel(ui::Rect("Hecho", cantPlay, {0.06f, 0.5f}, {0.94f, 0.86f}), "daily_done", 34);
    ui::AddCodedLabel(ui::Rect("Siguiente", cantPlay, {0.06f, 0.16f}, {0.94f, 0.5f}), "daily_next_in", 28);
    screen->BtnCantPlay = cantPlay;
    screen->txtTimer = PlainLabel(ui::Rect("Timer", canvas, {0.2f, 0.12f}, {0.8f, 0.19f}), 48, Color::white());
    screen->txtTimer->setBold(true);

    // Added after the rest of the canvas, so the full-size window comes later in child order than
    // the calendar and buttons it has to cover.
    BuildResult(canvas, screen);
}

}  // namespace mentis::daily
