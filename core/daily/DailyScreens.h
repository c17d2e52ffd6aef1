#pragma once
// Controllers of the "DailyChallenge" scene: the screen that offers today's run or counts down to
// the next one, and the result screen after a run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/daily/DailyCountdown.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace mentis::daily {

class Ctrl_DailyChallenge : public engine::Behaviour<Ctrl_DailyChallenge> {
public:
    engine::Ref<engine::Label> txtTimer;
    bool dailyAvailable = false;
    engine::Ref<engine::GameObject> BtnCantPlay;
    engine::Ref<engine::GameObject> BtnPlay;
    // The result screen; shown when the scene opens right after a run, before it is scored.
    engine::Ref<engine::GameObject> objResultado;

    void Play();
    void ClickHome();
    void ClickHelp() {}
    void ActualizarTimerDaily();
    int GetSecondsLeft() const;
    std::vector<std::string> ObtIdsJuegosDaily() const;
    void ActivarDailyChallenge();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Start() override;

private:
    std::optional<MidnightCountdown> countdown_;
};

// One row of the result screen: a game's icon, name and score.
class Ctrl_PuntosJuegoDaily : public engine::Behaviour<Ctrl_PuntosJuegoDaily> {
public:
    engine::Ref<engine::Image> imgIcono;
    engine::Ref<engine::Label> txtNombreJuego;
    engine::Ref<engine::Label> txtPuntos;

    // By the index into the hub's game-name and icon lists; an index outside them leaves the name
    // and icon as they are.
    void SetJuegoPuntos(int indexJuegoDaily, int puntos);
    // By the game's scene name, which is also its name's text code.
    void SetJuego(const std::string& scene, int puntos);
};

class Ctrl_DailyFin : public engine::Behaviour<Ctrl_DailyFin> {
public:
    std::vector<engine::Ref<Ctrl_PuntosJuegoDaily>> lPuntosJuego;
    engine::Ref<engine::Label> txtMedia;
    int media = 0;

    void ClickOk();
    void CLickReplay();

protected:
    void Start() override;

private:
    void FillRows();
};

}  // namespace mentis::daily
