/*
 * Carries the daily run through the hub object, from the first game to the stored result.
 * StartNewRun and ReplayRun reset the hub's fields and take the first step; after that each
 * ReportGameResult stores a score, advances the index and steps again. DailyChallengeJuegoSig asks
 * PlanStep what to do, then sends the events, changes scene or ends the run. Outgoing events pass
 * through one replaceable table of functions.
 */
#include "core/daily/DailyRun.h"

#include "core/GameManager.h"
#include "core/daily/DailyKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/FirebaseManager.h"

namespace mentis::daily {
namespace Log = engine::Log;

namespace {
void SendLive(const AnalyticsEvent& e) {
    FirebaseManager* fm = FirebaseManager::Instance();
    if (!fm) {
        Log::warning("Daily: no analytics; \"" + e.name + "\" not sent");
        return;
    }
    if (e.params.size() == 1) fm->FirebaseEvent(e.name, e.params[0].first, e.params[0].second);
    else fm->FirebaseEventMultiParam(e.name, e.params);
}

DailyServices Live() {
    return {SendLive, [] { Corvane::AdjustManager::Send(AdjustCallConstants::daily_completed); }};
}

DailyServices& Table() {
    // Built on first use and shared by all callers, so a replacement stays in force until the next
    // Set or Reset.
    static DailyServices table = Live();
    return table;
}

void BeginRun(GameManager& gm) {
    gm.modoDailyChallengue = true;
    gm.dailyTotaltime = 0;
    gm.dailyChallengueGameIndex = 0;
    gm.juegosDailyResultados = FreshResults();
    gm.dailyChallengueNivel = StoredDifficulty(engine::Prefs::Global());
    // Must come before the step below: with the previous run's ended flag still set, PlanStep
    // would answer Nothing and a replay would load no game.
    RunStateOf(gm).progress.Restart();
    DailyChallengeJuegoSig(gm);
}
}  // namespace

DailyServices& DailyServices::Get() { return Table(); }

void DailyServices::Set(DailyServices services) {
    DailyServices live = Live();
    // A fresh live table fills the gaps, so an entry replaced by an earlier Set does not survive a
    // later Set that leaves it empty.
    Table() = {services.analytics ? std::move(services.analytics) : std::move(live.analytics),
               services.attributionCompleted ? std::move(services.attributionCompleted)
                                             : std::move(live.attributionCompleted)};
}

void DailyServices::Reset() { Table() = Live(); }

DailyRunState& RunStateOf(GameManager& gm) {
    engine::GameObject* o = gm.gameObject();
    if (auto* s = o->GetComponent<DailyRunState>()) return *s;
    return *o->AddComponent<DailyRunState>();
}

CategoryLists CategoriesOf(const GameManager& gm) {
    return {{gm.lNombreMemoria, gm.lNombresRazonamiento, gm.lNombresAtencion, gm.lNombresVisuoespacial,
             gm.lNombresCoordinacion}};
}

void ClickDailyChallenge(GameManager& gm) { gm.CambiarEscena("DailyChallenge"); }

std::vector<std::string> DrawGames(const GameManager& gm, engine::Random& random) {
    return DrawRun(CategoriesOf(gm), random);
}

bool StartNewRun(GameManager& gm, std::vector<std::string> games) {
    if (games.size() != static_cast<size_t>(kRunLength)) {
        Log::error("Daily: a run needs five games; not started");
        return false;
    }
    std::string text = "lNombresJuegosHoy : [";
    for (size_t i = 0; i < games.size(); ++i) text += (i ? ", " : "") + games[i];
    Log::info(text + "]");
    for (const auto& g : games) Log::info(">" + g);
    // Moved after the logging above, which still reads the names, and before BeginRun, whose first
    // step loads a game from this list.
    gm.juegosDailyChallengue = std::move(games);
    BeginRun(gm);
    return true;
}

bool ReplayRun(GameManager& gm) {
    if (gm.juegosDailyChallengue.empty()) {
        Log::warning("Daily: no run in memory to replay");
        return false;
    }
    BeginRun(gm);
    return true;
}

void DailyChallengeJuegoSig(GameManager& gm) {
    RunProgress& progress = RunStateOf(gm).progress;
    const StepPlan plan = PlanStep(gm.dailyChallengueGameIndex, gm.juegosDailyChallengue, progress);
    engine::Prefs& prefs = engine::Prefs::Global();
    auto report = [&] {
        // The first step of a run has no game behind it and carries -1, so nothing is sent.
        if (plan.reportIndex >= 0)
            Table().analytics(GameReportEvent(CategoriesOf(gm), gm.juegosDailyChallengue, gm.juegosDailyResultados,
                                              plan.reportIndex));
    };
    switch (plan.kind) {
        case StepPlan::Kind::LoadGame:
            // Set when a game loads as well as at the end, so a run left halfway has already
            // recorded a first-run date.
            StoreFirstRunIfMissing(prefs, LocalToday());
            report();
            gm.CambiarEscena(plan.scene);
            break;
        case StepPlan::Kind::EndRun:
            report();
            Table().attributionCompleted();
            // Marks the run as ended and stores its result before the daily scene is requested, so
            // that scene finds the day done and the score waiting.
            EndRun(progress, gm.juegosDailyResultados, prefs, LocalToday());
            gm.modoDailyChallengue = false;
            Table().analytics(CompletedEvent(gm.dailyTotaltime));
            ClickDailyChallenge(gm);
            break;
        case StepPlan::Kind::Nothing:
            Log::warning("Daily: run step with nothing to do (index " + std::to_string(gm.dailyChallengueGameIndex) +
                         ")");
            break;
    }
}

bool ReportGameResult(GameManager& gm, int gameIndex, int score) {
    // Advances the hub's index through the reference. After game 2 is accepted the index is 3, so
    // the step below reports game 2 and loads game 3.
    if (!AcceptResult(gm.juegosDailyResultados, gm.dailyChallengueGameIndex, gameIndex, score)) return false;
    DailyChallengeJuegoSig(gm);
    return true;
}

}  // namespace mentis::daily
