#pragma once
namespace mentis {
// A scene that exercises the engine's drawing, UI, animation, sound and particles.
void BuildEngineTestScene();
}  // namespace mentis
