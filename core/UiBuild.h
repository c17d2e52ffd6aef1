#pragma once
// Small helpers for building the hub's screens in code: sprites by resource path, stretched and
// anchored rects, labels with a text code, buttons.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis::ui {

// The sprite of a picture resource ("Sprites/UI/fade"); null (logged) when it is missing.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);

// A rect child spanning the given fractions of its parent.
engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchorMin,
                         engine::Vec2 anchorMax);
engine::Image* AddImage(engine::GameObject* object, const std::string& spritePath,
                        engine::Color color = engine::Color::white());
// A centred label showing `textCode` through SetText.
engine::Label* AddCodedLabel(engine::GameObject* object, const std::string& textCode, int fontSize,
                             engine::Color color = engine::Color::black());
// An image button with a coded caption (empty code: no caption) that calls `onClick`.
engine::Button* AddButton(engine::GameObject* parent, const std::string& name, engine::Vec2 anchorMin,
                          engine::Vec2 anchorMax, const std::string& spritePath, const std::string& textCode,
                          std::function<void()> onClick);

// A picture over the whole screen, under every canvas: a screen laid out in a portrait column
// (engine::Canvas::setPortraitColumn) leaves no bare bands beside it on a wide screen.
engine::GameObject* AddScreenBackdrop(const std::string& spritePath);

}  // namespace mentis::ui
