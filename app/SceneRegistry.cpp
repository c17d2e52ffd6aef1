#include "app/SceneRegistry.h"

#include "app/scenes/BenchStressScene.h"
#include "app/scenes/EngineTestScene.h"
#include "app/scenes/LocalAdsPreview.h"
#include "core/SplashScene.h"
#include "core/daily/DailyScene.h"
#include "core/menu/MenuScenes.h"
#include "engine/core/Engine.h"
#include "games/GameList.h"

namespace mentis {

void RegisterScenes(engine::Engine& engine) {
    games::InstallCatalog();
    engine.RegisterScene("EngineTest", BuildEngineTestScene);
    engine.RegisterScene("BenchStress", BuildBenchStressScene);
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("DailyChallenge", daily::BuildDailyChallengeScene);
    RegisterLocalAdsPreviewScenes(engine);
    // Games (their scene names are the names the menu and the daily run open).
    for (const games::GameDescriptor& game : games::GameList())
        if (game.build) engine.RegisterScene(std::string(game.entry.scene), game.build);
    // Last: the menu's stand-ins go only under game names that have no scene yet.
    RegisterMenuScenes(engine);
}

std::string StartScene() { return "Splash"; }

// The first one measures start-up to the first menu frame; then every game that is built.
std::vector<std::string> BenchScenes() {
    std::vector<std::string> scenes = {"MainMenu", "Splash", "EngineTest", "BenchStress", "DailyChallenge"};
    for (const games::GameDescriptor& game : games::GameList())
        if (game.build) scenes.emplace_back(game.entry.scene);
    return scenes;
}

}  // namespace mentis
