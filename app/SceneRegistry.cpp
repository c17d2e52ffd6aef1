#include "app/SceneRegistry.h"

#include "app/scenes/EngineTestScene.h"
#include "core/PlainMainMenu.h"
#include "core/SplashScene.h"
#include "engine/core/Engine.h"

namespace mentis {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("EngineTest", BuildEngineTestScene);
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("MainMenu", BuildPlainMainMenuScene);
}

std::string StartScene() { return "Splash"; }

std::vector<std::string> BenchScenes() { return {"EngineTest", "Splash", "MainMenu"}; }

}  // namespace mentis
