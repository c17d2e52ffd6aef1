#pragma once
// Bench scenes for world pointer input and the zoomable picture, and the per-event hit figure.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace bench {

// Registers the scenes and returns their names.
std::vector<std::string> RegisterWorldInputScenes(engine::Engine& engine);
// Times raycasts over the pointer scene's 1,000 sprites and prints the figure per event.
void PrintWorldHitFigure(engine::Engine& engine);

}  // namespace bench
