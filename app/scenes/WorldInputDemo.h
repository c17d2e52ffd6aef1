#pragma once
// The engine test scene's strip along the bottom of the screen: world pieces that take the
// pointer by their shapes and are dragged as a copy that follows the pointer, and a picture
// that zooms with two fingers or the wheel.
namespace engine {
class GameObject;
}

namespace mentis {

// Logical pixels of the strip; the scene's UI background leaves them to the world camera.
inline constexpr float kWorldInputStripHeight = 320;

// Adds the camera, the world pieces and the zoomable picture under `canvas`.
void BuildWorldInputDemo(engine::GameObject* canvas);

}  // namespace mentis
