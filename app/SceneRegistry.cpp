#include "app/SceneRegistry.h"

#include "app/scenes/BenchStressScene.h"
#include "app/scenes/EngineTestScene.h"
#include "core/SplashScene.h"
#include "core/daily/DailyScene.h"
#include "core/menu/MenuScenes.h"
#include "engine/core/Engine.h"
#include "games/memory/FindTheNew/FindTheNewScene.h"
#include "games/memory/PairsOfCards/PairsOfCardsScene.h"

namespace mentis {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("EngineTest", BuildEngineTestScene);
    engine.RegisterScene("BenchStress", BuildBenchStressScene);
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("DailyChallenge", daily::BuildDailyChallengeScene);
    // Games (their scene names are the names the menu and the daily run open).
    engine.RegisterScene("PairsOfCards", [] { games::BuildPairsOfCardsScene(); });
    engine.RegisterScene("FindTheNew", [] { games::BuildFindTheNewScene(); });
    // Last: the menu's stand-ins go only under game names that have no scene yet.
    RegisterMenuScenes(engine);
}

std::string StartScene() { return "Splash"; }

// The first one measures start-up to the first menu frame.
std::vector<std::string> BenchScenes() { return {"MainMenu", "Splash", "EngineTest", "BenchStress", "DailyChallenge", "PairsOfCards", "FindTheNew"}; }

}  // namespace mentis
