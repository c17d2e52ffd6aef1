#pragma once
// The daily calendar on screen: a month grid of day cells, the month's name and two arrows.
#include <string_view>

#include "core/daily/DailyCalendar.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace mentis::daily {

class Ctrl_DiaCalendario : public engine::Behaviour<Ctrl_DiaCalendario> {
public:
    engine::Ref<engine::Label> txtDia;
    engine::Ref<engine::GameObject> imgRealizado;
    engine::Ref<engine::GameObject> imgNoRealizado;
    engine::Ref<engine::GameObject> imgDiaAct;

    // Sets the cell up for a date, against today and the stored keys.
    void Actualizar(int anio, int mes, int numDia);
    void Apply(const CalendarCell& cell);
    void SetVacio();
    // 1 the day's run is done, 0 no mark.
    static int ComprobarDailyRealizado(int anio, int mes, int numDia);
    // 1 today, 0 a past day since the first run, -1 a day to dim.
    static int ComprobarDiaTiempo(int anio, int mes, int numDia);
};

class Ctrl_CalendarioDaily : public engine::Behaviour<Ctrl_CalendarioDaily> {
public:
    engine::Ref<engine::GameObject> gLayout;
    engine::Ref<engine::Image> imgFlechaSig;
    engine::Ref<engine::Image> imgFlechaAnt;
    int anioAhora = 1970, diaAhora = 1, mesAhora = 1;
    int mesAct = 1, anioAct = 1970;
    // Cell template, copied once per cell; kept inactive outside the grid.
    engine::Ref<engine::GameObject> pfDiaCalendario;
    engine::Ref<engine::Label> txtNombreMes;
    // The shown month's year, beside its name.
    engine::Ref<engine::Label> txtAnio;

    void ClickSigMes();
    void ClickAntMes();
    void IniciarCalendario();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Start() override;
};

// Sizes the calendar grid's cells to the grid's rect: seven columns and six weeks, whatever the
// screen's shape makes of the frame.
class CalendarCellFit : public engine::Behaviour<CalendarCellFit> {
public:
    static constexpr int kColumns = 7, kRows = 6;

protected:
    void LateUpdate() override;
};

}  // namespace mentis::daily
