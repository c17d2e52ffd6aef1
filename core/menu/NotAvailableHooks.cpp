// What the "score 0 and continue" button of a game that is not built yet reports to. The daily run
// and the guided test take the zero here when they are waiting for this game.
#include "core/menu/NotAvailableScene.h"

#include "core/GameManager.h"
#include "core/daily/DailyRun.h"
#include "core/guided/GuidedNotAvailable.h"

namespace mentis::NotAvailable {

bool OnReportZero(const std::string& scene) {
    if (CustomExperience::ReportZeroForGuidedGame(scene)) return true;
    // In the daily run, the stand-in of the run's current game reports 0 and the run goes on.
    GameManager* gm = GameManager::Instance;
    if (gm && gm->modoDailyChallengue) {
        int index = gm->dailyChallengueGameIndex;
        if (index >= 0 && index < static_cast<int>(gm->juegosDailyChallengue.size()) &&
            gm->juegosDailyChallengue[index] == scene)
            return daily::ReportGameResult(*gm, index, 0);
    }
    return false;
}

}  // namespace mentis::NotAvailable
