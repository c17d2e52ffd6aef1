/*
 * Ends a guided game's turn without a result: it checks that the stored state is this scene's
 * turn, then advances the state and goes home.
 */
#include "core/guided/GuidedNotAvailable.h"

#include "core/GameManager.h"
#include "core/guided/CustomExperienceStatic.h"
#include "core/guided/GuidedTestScene.h"

namespace mentis::CustomExperience {

bool ReportZeroForGuidedGame(const std::string& scene) {
    if (!CustomExperienceStatic::IsOnCustomExperienceMode()) return false;
    const CustomExperienceState state = CustomExperienceStatic::GetCurrentExperienceState();
    if (state < CustomExperienceState::Game1 || state > CustomExperienceState::Game3) return false;
    // Game1 to Game3 are 1 to 3, so the index is 0 to 2: Game2 gives 1, "RushHour".
    const int game = static_cast<int>(state) - static_cast<int>(CustomExperienceState::Game1);
    if (scene != kGuidedGameScenes[static_cast<size_t>(game)]) return false;
    CustomExperienceStatic::AdvanceToNextState();
    if (GameManager* hub = GameManager::Instance) hub->PressHomeButton();
    return true;
}

}  // namespace mentis::CustomExperience
