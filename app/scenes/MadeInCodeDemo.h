#pragma once
// The engine test scene's block of sprites made in code and Unicode text: a scrolling picture, a
// jigsaw piece cut from a picture by masks made in code, its traced outline, a trail, and a line
// of text upper-cased and stripped of its marks.
namespace engine {
class GameObject;
}

namespace mentis {

// Adds the block under `canvas`, above the logo on a tall screen and right of the middle column
// on a wide one. Uses the scene's main camera for the outline and the trail.
void BuildMadeInCodeDemo(engine::GameObject* canvas);

}  // namespace mentis
