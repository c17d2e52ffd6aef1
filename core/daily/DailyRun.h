#pragma once
// The daily run driven through the hub object: opening the daily scene, starting and replaying a
// run, each game's report and the step that loads the next game or ends the run.
//
// The hub's daily fields hold the run; what the run also needs to remember across scenes (whether
// it has ended, on which day, whether the result screen has scored it) lives in a component on the
// hub's own persistent object.
#include <functional>
#include <string>
#include <vector>

#include "core/daily/DailyRunRules.h"
#include "engine/core/Component.h"

namespace engine {
class Random;
}  // namespace engine

namespace mentis {
class GameManager;
}

namespace mentis::daily {

class DailyRunState : public engine::Behaviour<DailyRunState> {
public:
    RunProgress progress;
};

// The run memory of this hub object, added on first use.
DailyRunState& RunStateOf(GameManager& gm);
CategoryLists CategoriesOf(const GameManager& gm);

// The run's calls out to analytics and attribution. Tests replace them to watch what is sent;
// by default they reach the live managers and do nothing when those are absent.
struct DailyServices {
    std::function<void(const AnalyticsEvent&)> analytics;
    std::function<void()> attributionCompleted;
    static DailyServices& Get();
    static void Set(DailyServices services);  // empty entries keep their live behaviour
    static void Reset();
};

// Fades to the daily scene.
void ClickDailyChallenge(GameManager& gm);
// The five games of a new run, drawn from the hub's category lists; empty when a list is empty.
std::vector<std::string> DrawGames(const GameManager& gm, engine::Random& random);
// Play: a run of the given games from the first. False (and nothing changes) unless there are five.
bool StartNewRun(GameManager& gm, std::vector<std::string> games);
// Replay: the same five games from the first, results cleared. False when none are in memory.
bool ReplayRun(GameManager& gm);
// The run's step: reports the game just played, then loads the next game or ends the run.
void DailyChallengeJuegoSig(GameManager& gm);
// A game's Next or Skip: its score (0 for a skip) goes into the slot of the game loaded at
// `gameIndex`, and the run steps on. A second report of the same game changes nothing.
bool ReportGameResult(GameManager& gm, int gameIndex, int score);

}  // namespace mentis::daily
