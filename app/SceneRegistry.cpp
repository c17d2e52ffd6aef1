#include "app/SceneRegistry.h"

#include "app/scenes/BenchStressScene.h"
#include "app/scenes/EngineTestScene.h"
#include "engine/core/Engine.h"

namespace mentis {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("EngineTest", BuildEngineTestScene);
    engine.RegisterScene("BenchStress", BuildBenchStressScene);
}

std::string StartScene() { return "EngineTest"; }

std::vector<std::string> BenchScenes() { return {"EngineTest", "BenchStress"}; }

}  // namespace mentis
