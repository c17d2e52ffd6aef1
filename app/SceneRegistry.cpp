#include "app/SceneRegistry.h"

#include "app/scenes/BenchStressScene.h"
#include "app/scenes/EngineTestScene.h"
#include "core/PlainMainMenu.h"
#include "core/SplashScene.h"
#include "engine/core/Engine.h"

namespace mentis {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("EngineTest", BuildEngineTestScene);
    engine.RegisterScene("BenchStress", BuildBenchStressScene);
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("MainMenu", BuildPlainMainMenuScene);
}

std::string StartScene() { return "Splash"; }

// The first one measures start-up to the first menu frame.
std::vector<std::string> BenchScenes() { return {"MainMenu", "Splash", "EngineTest", "BenchStress"}; }

}  // namespace mentis
