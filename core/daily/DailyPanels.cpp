/*
 * Builds and fills the step panel that shows how far the daily run has got, and drives the menu's
 * daily button and progress markers. On Start each component reads the hub's run fields or today's
 * done key once and switches child objects on or off to match; nothing is refreshed later.
 * BuildDailyStepPanel creates the panel with its marks hidden, and Ctrl_DailyPrefab then picks
 * title, colour and dot marks from the run index and results. Without a hub object the panel and
 * markers stay as built.
 */
#include "core/daily/DailyPanels.h"

#include "core/GameManager.h"
#include "core/SetText.h"
#include "core/UiBuild.h"
#include "core/daily/DailyKeys.h"
#include "core/daily/DailyRun.h"
#include "core/daily/DailyStepPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "core/texts/TextKeys.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/Image.h"

namespace mentis::daily {

namespace {
// Takes a possibly empty reference, so a prefab that leaves out one of its marks can use the same
// code as a full one.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// --- menu buttons ---

void Ctrl_BotDaily::Start() {
    // The date is read once here, so a button that stays on screen past midnight keeps the state
    // it started with. A finished day returns before the animator is looked up and the routine
    // started, which leaves that button still.
    if (IsDayDone(engine::Prefs::Global(), LocalToday())) {
        Show(objDone, true);
        Show(objPlayNow, false);
        return;
    }
    Show(objDone, false);
    Show(objPlayNow, true);
    animator = gameObject()->GetComponent<engine::Animator>();
    if (animator) animator->SetTrigger("mover");
    StartRoutine(IMover());
}

engine::Routine Ctrl_BotDaily::IMover() {
    // The loop has no exit of its own. It waits before triggering because Start has already fired
    // the first nudge, so the triggers come at about 0, 1, 2 seconds and so on.
    for (;;) {
        co_await engine::wait(1.f);
        if (animator) animator->SetTrigger("mover");
    }
}

void Ctrl_ButtonDailyChallenge::Click() {
    if (GameManager* gm = GameManager::Instance) ClickDailyChallenge(*gm);
    else engine::Log::error("Daily: no hub object; the daily challenge is not opened");
}

bool Ctrl_ButtonDailyChallenge::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    // Messages other than "Click" go on to the base class; returning true reports this one as
    // handled, even when Click found no hub object.
    if (name != "Click") return Behaviour::HandleMessage(name, arg);
    Click();
    return true;
}

// --- step panel ---

void PuntoDaily::NoSuperado() {
    // A failed dot loses its coloured fill, while a passed one keeps it under the check mark.
    Show(noSuperado, true);
    Show(colorPunto, false);
}
void PuntoDaily::Superado() { Show(superado, true); }
void PuntoDaily::SiguienteJuego() { Show(flecha, true); }

void Ctrl_DailyPrefab::Start() {
    SetTituloArea();
    SetAreaColor();
    SetPuntosJuegos();
}

// A run index without an entry (a short list, a finished run) keeps the panel's own title/colour.
void Ctrl_DailyPrefab::SetTituloArea() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !tituloAreaTxt) return;
    if (auto i = StepEntry(gm->dailyChallengueGameIndex, codigosTitulosArea.size())) {
        // The code has to be set before the call below, which takes no argument and so works from
        // the component's own field.
        tituloAreaTxt->textCode = codigosTitulosArea[*i];
        tituloAreaTxt->CheckAndChangeText();
    }
}

void Ctrl_DailyPrefab::SetAreaColor() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !fondoArea) return;
    if (auto i = StepEntry(gm->dailyChallengueGameIndex, coloresAreas.size())) fondoArea->setColor(coloresAreas[*i]);
}

void Ctrl_DailyPrefab::SetPuntosJuegos() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const auto dots = StepDots(gm->juegosDailyResultados);
    // Bounded by both lists, so a panel with fewer dots than results shows the first ones. Marks
    // are switched on and not reset, which means the dots must start with theirs hidden.
    for (size_t k = 0; k < dots.size() && k < puntoJuegos.size(); ++k) {
        PuntoDaily* dot = puntoJuegos[k].get();
        if (!dot) continue;
        switch (dots[k]) {
            case DotMark::Passed: dot->Superado(); break;
            case DotMark::NotPassed: dot->NoSuperado(); break;
            case DotMark::Next: dot->SiguienteJuego(); break;
            case DotMark::Pending: break;
        }
    }
}

void Ctrl_AvandeDaily::Start() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The run index counts from 0 and num from 1, so the two must not be compared directly. Hidden
    // leaves the images untouched, so they have to be inactive beforehand.
    switch (StepMarkerFor(gm->dailyChallengueGameIndex, num)) {
        case StepMarker::Current:
            Show(imgFlecha, true);
            Show(imgActual, true);
            break;
        case StepMarker::Completed: Show(imgCompleto, true); break;
        case StepMarker::Hidden: break;
    }
}

Ctrl_DailyPrefab* BuildDailyStepPanel(engine::GameObject* parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
    using engine::Color;
    engine::GameObject* panel = ui::Rect("DailyPrefab", parent, anchorMin, anchorMax);
    auto* prefab = panel->AddComponent<Ctrl_DailyPrefab>();
    prefab->fondoArea = ui::AddImage(panel, "Sprites/UI/panel", Color::white());
    prefab->fondoArea->setType(engine::ImageType::Sliced);
    // Titles and colours are both picked by the run's step, so their order must follow the
    // category order in which the games are drawn.
    for (auto code : texts::kCategoryKeys) prefab->codigosTitulosArea.emplace_back(code);
    prefab->coloresAreas = {Color::rgba8(236, 112, 99), Color::rgba8(93, 173, 226), Color::rgba8(245, 176, 65),
                            Color::rgba8(88, 214, 141), Color::rgba8(175, 122, 197)};
    // The category's name over a row of dots, both inside the ribbon's frame.
    ui::AddCodedLabel(ui::Rect("Titulo", panel, {0.06f, 0.64f}, {0.94f, 0.88f}), "", 44, Color::white())
        ->setBold(true);
    // The title's SetText is looked up on the object, since the value returned by the builder call
    // above is used as a label.
    prefab->tituloAreaTxt = panel->FindChild("Titulo")->GetComponent<SetText>();

    for (int k = 0; k < 5; ++k) {
        // Each dot is 0.12 wide with a gap of 0.05: the first spans 0.10 to 0.22 and the last 0.78
        // to 0.90, which leaves equal margins.
        const float x0 = 0.1f + k * 0.17f;
        engine::GameObject* o = ui::Rect("Punto" + std::to_string(k), panel, {x0, 0.14f}, {x0 + 0.12f, 0.4f});
        auto* dot = o->AddComponent<PuntoDaily>();
        engine::GameObject* fill = ui::Rect("Color", o, {0.1f, 0.1f}, {0.9f, 0.9f});
        // Round whatever the ribbon's proportions.
        ui::AddImage(fill, "Sprites/UI/circle", Color::white())->setPreserveAspect(true);
        engine::GameObject* passed = ui::Rect("Superado", o, {0, 0}, {1, 1});
        ui::AddImage(passed, "Sprites/UI/icon_check", Color::rgba8(40, 150, 70))->setPreserveAspect(true);
        engine::GameObject* failed = ui::Rect("NoSuperado", o, {0, 0}, {1, 1});
        ui::AddImage(failed, "Sprites/UI/icon_cross", Color::rgba8(190, 60, 50))->setPreserveAspect(true);
        // Anchored from 1.0 to 1.5, the arrow sits above the dot's own rectangle and is half as
        // tall.
        engine::GameObject* arrow = ui::Rect("Flecha", o, {0.1f, 1.0f}, {0.9f, 1.5f});
        ui::AddImage(arrow, "Sprites/UI/icon_next", Color::white())->setPreserveAspect(true);
        arrow->transform().setLocalEulerAngles({0, 0, -90});  // points down at its dot
        for (engine::GameObject* mark : {passed, failed, arrow}) mark->SetActive(false);
        dot->colorPunto = fill;
        dot->superado = passed;
        dot->noSuperado = failed;
        dot->flecha = arrow;
        // Position in this list is the game's position in the run, so dots must be added from left
        // to right.
        prefab->puntoJuegos.emplace_back(dot);
    }
    return prefab;
}

}  // namespace mentis::daily
