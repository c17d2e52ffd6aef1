#pragma once
// The menu scenes the app registers: "MainMenu", "LegacyMenu", and the stand-in for every game
// scene not built yet. Register after the games, so that a real game keeps its own scene.
namespace engine {
class Engine;
}

namespace mentis {
void RegisterMenuScenes(engine::Engine& engine);
}  // namespace mentis
