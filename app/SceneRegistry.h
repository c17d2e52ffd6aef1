#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace mentis {
// Registers every scene of the app under its name.
void RegisterScenes(engine::Engine& engine);
// The scene the app opens when none is asked for.
std::string StartScene();
// Scenes the bench measures by default.
std::vector<std::string> BenchScenes();
}  // namespace mentis
