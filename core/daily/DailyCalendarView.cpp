/*
 * Draws the calendar month and handles its paging. Start takes today's date, and IniciarCalendario
 * turns the shown month into data with BuildMonth, then copies the cell template once per entry
 * and lets the copy's Apply set its marks. The arrow handlers move the shown month and rebuild
 * everything. CalendarCellFit separately keeps the cell size matched to the grid's area.
 */
#include "core/daily/DailyCalendarView.h"

#include "core/GameManager.h"
#include "core/SetText.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"

namespace mentis::daily {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void SetAlpha(engine::Graphic* g, float alpha) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = alpha;
    g->setColor(c);
}
// Japanese and Korean write the year first, with its counter ("2027年 1月", "2027년 1월").
void ShowYear(engine::Label& label, int year) {
    const texts::LanguageCode language =
        GameManager::Instance ? GameManager::Instance->language_ : texts::LanguageCode::EN;
    const bool yearFirst = language == texts::LanguageCode::JP || language == texts::LanguageCode::KR;
    const char* counter = language == texts::LanguageCode::JP ? "年" : language == texts::LanguageCode::KR ? "년" : "";
    label.setText(std::to_string(year) + counter);
    engine::GameObject* title = label.gameObject()->parent();
    // The order is set in both directions, so a row reversed for one language returns to normal
    // for another. Without a horizontal layout on the parent, just the text changes.
    if (auto* row = title ? title->GetComponent<engine::HorizontalLayoutGroup>() : nullptr)
        row->setReverseArrangement(yearFirst);
}
}  // namespace

// --- one day ---

int Ctrl_DiaCalendario::ComprobarDailyRealizado(int anio, int mes, int numDia) {
    const engine::Prefs& prefs = engine::Prefs::Global();
    return DayDone(prefs, {anio, mes, numDia}, LocalToday(), StoredFirstRun(prefs)) ? 1 : 0;
}

int Ctrl_DiaCalendario::ComprobarDiaTiempo(int anio, int mes, int numDia) {
    return DayTime({anio, mes, numDia}, LocalToday(), StoredFirstRun(engine::Prefs::Global()));
}

// Applies BuildMonth's rules to a single date, but reads today's date and the stored keys afresh,
// whereas the month grid passes finished cells straight to Apply.
void Ctrl_DiaCalendario::Actualizar(int anio, int mes, int numDia) {
    CalendarCell cell;
    cell.day = numDia;
    const int time = ComprobarDiaTiempo(anio, mes, numDia);
    cell.today = time == 1;
    cell.dimmed = time < 0;
    cell.done = ComprobarDailyRealizado(anio, mes, numDia) == 1;
    cell.missed = time == 0 && !cell.done;
    Apply(cell);
}

void Ctrl_DiaCalendario::Apply(const CalendarCell& cell) {
    if (cell.blank()) {
        SetVacio();
        return;
    }
    if (txtDia) {
        // SetVacio hides this object, so a cell reused for a real day has to show it again.
        txtDia->gameObject()->SetActive(true);
        txtDia->setText(std::to_string(cell.day));
        SetAlpha(txtDia.get(), cell.dimmed ? kDimmedDayAlpha : 1.f);
    }
    Show(imgDiaAct, cell.today);
    Show(imgRealizado, cell.done);
    Show(imgNoRealizado, cell.missed);
}

void Ctrl_DiaCalendario::SetVacio() {
    if (txtDia) txtDia->gameObject()->SetActive(false);
    Show(imgRealizado, false);
    Show(imgNoRealizado, false);
    Show(imgDiaAct, false);
}

// --- the month ---

void Ctrl_CalendarioDaily::Start() {
    // The Ahora fields keep the date read here, while the Act fields follow the arrows. Both must
    // be set before the grid is built, since BuildMonth compares them.
    const DayDate today = LocalToday();
    anioAhora = today.year;
    mesAhora = today.month;
    diaAhora = today.day;
    mesAct = mesAhora;
    anioAct = anioAhora;
    IniciarCalendario();
}

void Ctrl_CalendarioDaily::IniciarCalendario() {
    engine::GameObject* grid = gLayout.get();
    if (!grid) return;
    // Removes the previous month's cells before new ones are added. A template placed inside the
    // grid would be destroyed too.
    grid->DestroyChildren();
    const CalendarMonth month = BuildMonth(anioAct, mesAct, {anioAhora, mesAhora, diaAhora}, engine::Prefs::Global());

    if (txtNombreMes) {
        SetText* coded = txtNombreMes->gameObject()->GetComponent<SetText>();
        // The name goes through SetText so that it follows language changes; the component is
        // added once and reused on later rebuilds.
        if (!coded) coded = txtNombreMes->gameObject()->AddComponent<SetText>();
        coded->textCode = std::string(month.nameCode);
        coded->CheckAndChangeText();
    }
    if (txtAnio) ShowYear(*txtAnio, anioAct);
    if (engine::GameObject* cellTemplate = pfDiaCalendario.get()) {
        for (size_t i = 0; i < month.cells.size(); ++i) {
            // The number in the name is the cell index with blanks included: after four leading
            // blanks, "Dia4" is day 1.
            engine::GameObject* o = engine::GameObject::Instantiate(*cellTemplate, grid, "Dia" + std::to_string(i));
            o->SetActive(true);
            if (auto* cell = o->GetComponent<Ctrl_DiaCalendario>()) cell->Apply(month.cells[i]);
        }
    }
    // Alpha is only a hint of direction; a dimmed arrow's handler still changes the month.
    SetAlpha(imgFlechaSig.get(), month.nextArrowAlpha);
    SetAlpha(imgFlechaAnt.get(), month.prevArrowAlpha);
}

void Ctrl_CalendarioDaily::ClickSigMes() {
    NextMonth(anioAct, mesAct);
    IniciarCalendario();
}

void Ctrl_CalendarioDaily::ClickAntMes() {
    PrevMonth(anioAct, mesAct);
    IniciarCalendario();
}

bool Ctrl_CalendarioDaily::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "ClickSigMes") ClickSigMes();
    else if (name == "ClickAntMes") ClickAntMes();
    else return Behaviour::HandleMessage(name, arg);
    return true;
}

void CalendarCellFit::LateUpdate() {
    // Runs after the frame's updates and subtracts the gaps before dividing: a 760 by 650 area
    // with gaps of 10 gives (760 - 60) / 7 = 100 by (650 - 50) / 6 = 100. Six rows are needed
    // because 31 days after six blanks take 37 cells.
    auto* grid = gameObject()->GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    const engine::Vec2 area = transform().size(), gap = grid->spacing();
    const engine::Vec2 cell{(area.x - (kColumns - 1) * gap.x) / kColumns, (area.y - (kRows - 1) * gap.y) / kRows};
    // An area too small to leave positive cells is ignored, and an unchanged size is not set
    // again.
    if (cell.x > 0 && cell.y > 0 && cell != grid->cellSize()) grid->setCellSize(cell);
}

}  // namespace mentis::daily
