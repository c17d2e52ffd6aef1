#pragma once
// Pictures and colours of the menu screens. Each picture is loaded by its own path; while it is
// missing the engine reports it and a plain shared picture stands in, so the screen still reads.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis::menu {

// The picture at path, else (reported) the one at fallback; null when neither exists.
std::shared_ptr<engine::Sprite> SpriteOr(const std::string& path, const std::string& fallback);

// The colour of a category card, by the category's art name ("memory").
engine::Color CategoryColor(std::string_view artName);

// A centred label with a coded text that shrinks to fit its rect (longer languages stay inside).
engine::Label* FittedLabel(engine::GameObject* object, const std::string& textCode, int maxSize, int minSize,
                           engine::Color color, bool bold = false);

// A rect with fixed offsets from its parent's top-left / top-right corners.
engine::GameObject* TopRect(const std::string& name, engine::GameObject* parent, float left, float top, float right,
                            float bottom);

}  // namespace mentis::menu
