#pragma once
// The daily challenge outside its scene: the menu's daily buttons and the step panel a game shows
// in the run before its level starts. They read the run and the day keys; none writes anything.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

namespace mentis {
class SetText;
}

namespace mentis::daily {

// Menu button: shows whether today's run is done and, while it is not, nudges once a second.
class Ctrl_BotDaily : public engine::Behaviour<Ctrl_BotDaily> {
public:
    engine::Ref<engine::GameObject> objDone;
    engine::Ref<engine::GameObject> objPlayNow;
    engine::Ref<engine::Animator> animator;

protected:
    void Start() override;

private:
    engine::Routine IMover();
};

class Ctrl_ButtonDailyChallenge : public engine::Behaviour<Ctrl_ButtonDailyChallenge> {
public:
    void Click();
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

// One dot of the step panel.
class PuntoDaily : public engine::Behaviour<PuntoDaily> {
public:
    engine::Ref<engine::GameObject> noSuperado;
    engine::Ref<engine::GameObject> superado;
    engine::Ref<engine::GameObject> flecha;
    engine::Ref<engine::GameObject> colorPunto;

    void NoSuperado();
    void Superado();
    void SiguienteJuego();
};

class Ctrl_DailyPrefab : public engine::Behaviour<Ctrl_DailyPrefab> {
public:
    engine::Ref<SetText> tituloAreaTxt;
    std::vector<std::string> codigosTitulosArea;
    engine::Ref<engine::Image> fondoArea;
    std::vector<engine::Color> coloresAreas;
    std::vector<engine::Ref<PuntoDaily>> puntoJuegos;

    void SetTituloArea();
    void SetAreaColor();
    void SetPuntosJuegos();

protected:
    void Start() override;
};

// One marker of the run's progress bar; `num` counts from 1.
class Ctrl_AvandeDaily : public engine::Behaviour<Ctrl_AvandeDaily> {
public:
    int num = 1;
    engine::Ref<engine::GameObject> imgFlecha;
    engine::Ref<engine::GameObject> imgCompleto;
    engine::Ref<engine::GameObject> imgActual;

protected:
    void Start() override;
};

// A step panel with the category titles and colours and five dots, for a game's daily start panel.
Ctrl_DailyPrefab* BuildDailyStepPanel(engine::GameObject* parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax);

}  // namespace mentis::daily
