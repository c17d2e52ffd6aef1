#pragma once
// Small builders the code-made test scenes share: a picture and a centred label placed in a parent.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Label.h"

namespace engine {
class GameObject;
}

namespace mentis {

engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                              engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);

// Centred, wrapping text.
engine::Label* MakeLabel(const std::string& name, engine::GameObject* parent, const std::string& text,
                         engine::Vec2 pos, engine::Vec2 size, int fontSize, engine::Color color);

}  // namespace mentis
