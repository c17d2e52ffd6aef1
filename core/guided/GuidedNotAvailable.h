#pragma once
// For the stand-in screen of a guided game that is not built yet: its "score 0 and continue"
// ends that game's turn in the guided test as the game's own Next button would.
#include <string>

namespace mentis::CustomExperience {

// When the test runs and its current game screen is the one of `scene`: moves the test on and
// returns to the main menu, and returns true. Otherwise changes nothing and returns false.
bool ReportZeroForGuidedGame(const std::string& scene);

}  // namespace mentis::CustomExperience
