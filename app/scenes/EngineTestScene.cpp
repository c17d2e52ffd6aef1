#include "app/scenes/EngineTestScene.h"

#include "engine/core/GameObject.h"

namespace mentis {

void BuildEngineTestScene() { engine::GameObject::Create("EngineTest"); }

}  // namespace mentis
