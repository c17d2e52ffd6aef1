// What the "score 0 and continue" button of a game that is not built yet reports to. The daily run
// and the guided test take the zero here when they are waiting for this game.
#include "core/menu/NotAvailableScene.h"

#include "core/guided/GuidedNotAvailable.h"

namespace mentis::NotAvailable {

bool OnReportZero(const std::string& scene) {
    if (CustomExperience::ReportZeroForGuidedGame(scene)) return true;
    return false;
}

}  // namespace mentis::NotAvailable
