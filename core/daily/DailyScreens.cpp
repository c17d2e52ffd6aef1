/*
 * Offers today's challenge or counts down to midnight, and fills the result screen after a run.
 * Ctrl_DailyChallenge picks one of the two on start, and its timer later flips the buttons and
 * reloads the scene so that the choice is made again. The run itself lives on the hub object: Play
 * starts it there, and the result screen reads the games, scores and mean back from it. The
 * opening screen only checks whether an unshown score exists, since Ctrl_DailyFin::Start is the
 * one that takes it.
 */
#include "core/daily/DailyScreens.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/HubServices.h"
#include "core/SetText.h"
#include "core/daily/DailyKeys.h"
#include "core/daily/DailyResult.h"
#include "core/daily/DailyRun.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis::daily {
namespace Log = engine::Log;

namespace {
// Scene references may be unset, so a missing object is skipped and the rest of the screen still
// updates.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void ShowLabel(const engine::Ref<engine::Label>& l, bool on) {
    if (l) l->gameObject()->SetActive(on);
}
}  // namespace

// --- today's screen ---

void Ctrl_DailyChallenge::Start() {
    const DayDate today = LocalToday();
    GameManager* gm = GameManager::Instance;
    // With no hub object there is no run to report, so the result screen is switched off.
    Show(objResultado, gm && RunStateOf(*gm).progress.unshownScore.has_value());

    if (IsDayDone(engine::Prefs::Global(), today)) {
        Log::info("Daily Challenge completado");
        Show(BtnCantPlay, true);
        Show(BtnPlay, false);
        dailyAvailable = false;
        ShowLabel(txtTimer, true);
        // Built only when the day is done; ActualizarTimerDaily takes an empty countdown_ as
        // nothing to count.
        countdown_.emplace(today);
        InvokeRepeating("ActualizarTimerDaily", 0, 1);
    } else {
        Show(BtnCantPlay, false);
        Show(BtnPlay, true);
        Log::info("Daily Challenge NO completado");
        dailyAvailable = true;
        ShowLabel(txtTimer, false);
    }
}

void Ctrl_DailyChallenge::ActualizarTimerDaily() {
    if (!countdown_) return;
    MidnightCountdown::Tick tick = countdown_->Update(engine::Clock::nowEpochSeconds());
    // An empty text leaves the label as it was, so it is written only when the tick has something
    // to show.
    if (!tick.reload) {
        if (!tick.text.empty() && txtTimer) txtTimer->setText(tick.text);
        return;
    }
    ShowLabel(txtTimer, false);
    ActivarDailyChallenge();
    // Stops the ticks before either way out below, because the scene stays open when the result
    // screen is up and would otherwise handle midnight again every second.
    CancelInvoke("ActualizarTimerDaily");
    // The result of a run stays until the player leaves it; both its ways out leave the scene.
    if (objResultado && objResultado->activeInHierarchy()) return;
    // Loading the same scene runs Start again with the new date.
    if (GameManager* gm = GameManager::Instance) gm->CambiarEscena("DailyChallenge");
}

// Worked out from the clock and not from countdown_, so it also answers on a day that is still
// open.
int Ctrl_DailyChallenge::GetSecondsLeft() const { return SecondsLeftToMidnight(engine::Clock::nowEpochSeconds()); }

// Draws afresh on each call and keeps nothing, so the list must go straight to the run that uses
// it.
std::vector<std::string> Ctrl_DailyChallenge::ObtIdsJuegosDaily() const {
    GameManager* gm = GameManager::Instance;
    return gm ? DrawGames(*gm, engine::Random::Global()) : std::vector<std::string>{};
}

// Sets the same buttons and flag as the open-day branch of Start; hiding the timer is left to the
// caller.
void Ctrl_DailyChallenge::ActivarDailyChallenge() {
    dailyAvailable = true;
    Show(BtnCantPlay, false);
    Show(BtnPlay, true);
}

void Ctrl_DailyChallenge::Play() {
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        Log::error("Daily: no hub object; the run is not started");
        return;
    }
    if (!dailyAvailable) return;
    DailyServices::Get().analytics(StartEvent());
    // The flag drops only when the run really starts, so a refused start can be tapped again.
    if (StartNewRun(*gm, ObtIdsJuegosDaily())) dailyAvailable = false;  // one run per tap
}

void Ctrl_DailyChallenge::ClickHome() {
    if (GameManager* gm = GameManager::Instance) gm->modoDailyChallengue = false;
    HubServices::Get().destroyBanner();
    engine::Engine::Get().LoadScene("MainMenu");
}

// Names are compared exactly, so a renamed method needs its string changed here as well as in the
// timer calls. ClickHelp counts as handled although it does nothing.
bool Ctrl_DailyChallenge::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "ActualizarTimerDaily") ActualizarTimerDaily();
    else if (name == "Play") Play();
    else if (name == "ClickHome") ClickHome();
    else if (name == "ClickHelp") ClickHelp();
    else return Behaviour::HandleMessage(name, arg);
    return true;
}

// --- result rows ---

void Ctrl_PuntosJuegoDaily::SetJuegoPuntos(int indexJuegoDaily, int puntos) {
    GameManager* gm = GameManager::Instance;
    if (gm && indexJuegoDaily >= 0) {
        const auto i = static_cast<size_t>(indexJuegoDaily);
        // Icons and names are checked separately: with 8 icons and 10 names, index 9 sets the name
        // and leaves the icon.
        if (imgIcono && i < gm->lSpriteJuegos.size()) imgIcono->setSprite(gm->lSpriteJuegos[i]);
        if (i < gm->lNombreJuegos.size()) SetJuego(gm->lNombreJuegos[i], puntos);
    }
    // Outside the check, so the score appears even without a hub or a valid index.
    if (txtPuntos) txtPuntos->setText(std::to_string(puntos));
}

void Ctrl_PuntosJuegoDaily::SetJuego(const std::string& scene, int puntos) {
    if (txtNombreJuego) {
        // Reuses the text component if the label has one, so filling a row again does not stack a
        // second. The code must be set before CheckAndChangeText, which works from it.
        SetText* coded = txtNombreJuego->gameObject()->GetComponent<SetText>();
        if (!coded) coded = txtNombreJuego->gameObject()->AddComponent<SetText>();
        coded->textCode = scene;
        coded->CheckAndChangeText();
    }
    if (txtPuntos) txtPuntos->setText(std::to_string(puntos));
}

// --- result screen ---

void Ctrl_DailyFin::Start() {
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        if (txtMedia) txtMedia->setText("- / 100");
        return;
    }
    // The run was stored when it ended; its first showing here may open the rate window.
    if (auto score = TakeUnshownScore(RunStateOf(*gm).progress)) {
        media = score->mean;
        // Asked only on the first showing, so a result shown again cannot open the window.
        if (ShouldOpenRateWindow(gm->rateWindowReadyToShow_, gm->rateWindowAlreadyShown_)) gm->OpenRateWindow();
    } else if (auto mean = MeanScore(gm->juegosDailyResultados)) {
        media = *mean;  // shown again, stored nothing
    } else {
        if (txtMedia) txtMedia->setText("- / 100");
        return;
    }
    if (txtMedia) txtMedia->setText(MeanText(media));
    FillRows();
}

// Needs the hub object; Start returns before this call when there is none.
void Ctrl_DailyFin::FillRows() {
    GameManager* gm = GameManager::Instance;
    const auto& games = gm->juegosDailyChallengue;
    const auto& results = gm->juegosDailyResultados;
    for (size_t k = 0; k < lPuntosJuego.size(); ++k) {
        Ctrl_PuntosJuegoDaily* row = lPuntosJuego[k].get();
        if (!row) continue;
        // A row needs both a game and a score: with 4 rows, 3 games and 2 scores, rows 0 and 1 are
        // filled and the other two are hidden.
        const bool filled = k < games.size() && k < results.size();
        row->gameObject()->SetActive(filled);
        if (!filled) continue;
        const auto& names = gm->lNombreJuegos;
        // A game found in the hub's list gets its name and icon by index; one that is not there
        // gets its name only, from its scene name.
        const auto it = std::find(names.begin(), names.end(), games[k]);
        if (it != names.end())
            row->SetJuegoPuntos(static_cast<int>(it - names.begin()), results[k]);
        else
            row->SetJuego(games[k], results[k]);
    }
}

void Ctrl_DailyFin::ClickOk() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->ShowInterstitial();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(gm->buttonClip_, 1);
    // Comes last because it leaves the screen.
    gm->PressHomeButton();
}

void Ctrl_DailyFin::CLickReplay() {
    if (GameManager* gm = GameManager::Instance) ReplayRun(*gm);
}

}  // namespace mentis::daily
