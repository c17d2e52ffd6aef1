#pragma once
// Scene data of the guided first-launch test and of the data-protection notice it waits for. The
// menu scene builder calls AttachGuidedTest once, after building its own screens.
#include <array>
#include <string>

namespace engine {
class GameObject;
}
class GDPR;

namespace mentis::CustomExperience {

class CustomExperienceManager;

// The scenes of the three guided games, in test order.
inline const std::array<std::string, 3> kGuidedGameScenes = {"PairsOfCards", "RushHour", "CortaFruta"};

struct GuidedTestObjects {
    CustomExperienceManager* manager = nullptr;
    GDPR* notice = nullptr;
};

// Adds the test ("CustomExperience": background, one screen per state, skip button) and the notice
// ("GDPR") under `menuCanvas`, each on its own canvas above the menu. The test is created first, so
// it sees the store as it was before the notice marks itself done in a locale that needs none.
GuidedTestObjects AttachGuidedTest(engine::GameObject* menuCanvas);

}  // namespace mentis::CustomExperience
