#pragma once
// The engine test scene's strip above the Burst button: stars on UI rectangles that fall on
// a floor, bounce, are kicked up now and then, and are counted by a sensor they pass.
namespace engine {
class GameObject;
}

namespace mentis {

// Adds the floor, walls, sensor and stars under `canvas`.
void BuildPhysicsDemo(engine::GameObject* canvas);

}  // namespace mentis
