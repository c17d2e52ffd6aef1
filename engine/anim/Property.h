#pragma once
// The animatable channels of an object: one float each (vectors and colours are split
// into their components so a clip can drive just one of them).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

class GameObject;
class Component;
struct Sprite;

enum class Property : uint8_t {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    AnchoredPositionX, AnchoredPositionY,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    EulerX, EulerY, EulerZ,  // local euler angles in degrees; EulerZ is the 2D rotation
    SizeDeltaX, SizeDeltaY,
    ColorR, ColorG, ColorB, ColorA,  // of the object's Graphic (Image or Label)
    FillAmount,                      // of its Image
    Active,                          // activeSelf: on when the value is 0.5 or more
    SpacingX, SpacingY,              // of its GridLayoutGroup
    GroupAlpha,                      // of its CanvasGroup
    Count
};

// Names as written in clip data and messages, e.g. "localPosition.x", "color.a".
std::string_view propertyName(Property p);
std::optional<Property> propertyFromName(std::string_view name);
// Name of the component the property needs ("" when it lives on the object itself).
std::string_view propertyHostName(Property p);

// The component of `object` that carries `p`. Returns null (and sets `ok` false) when the
// property needs a component the object lacks; null with `ok` true for transform/object
// properties.
Component* findPropertyHost(GameObject& object, Property p, bool& ok);
float readProperty(GameObject& object, Component* host, Property p);
void writeProperty(GameObject& object, Component* host, Property p, float value);

// Sprite tracks drive the sprite of the object's Image.
Component* findSpriteHost(GameObject& object);
std::shared_ptr<Sprite> readSprite(Component* host);
void writeSprite(Component* host, const std::shared_ptr<Sprite>& sprite);

}  // namespace engine
