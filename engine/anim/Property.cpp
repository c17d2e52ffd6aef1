/*
 * Gives animation tracks one float interface to values spread over transforms, components and the
 * active flag. A table links each property to its text name and to the kind of component that
 * holds it. A player resolves that component once with the host lookup, then passes it back to the
 * read and write functions, which cast it without checking its type. Sprites are not floats and
 * have their own trio of functions with the same division of work.
 */
#include "engine/anim/Property.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// An empty host means the value lives on the object or its transform, so no component is needed.
struct Info {
    std::string_view name;
    std::string_view host;
};

// Indexed by the enum value, so the rows must follow the order of Property. The array type fixes
// the size but not the order: a swapped row would compile and bind names to the wrong property.
constexpr std::array<Info, static_cast<size_t>(Property::Count)> kInfo{{
    {"localPosition.x", ""},   {"localPosition.y", ""},   {"localPosition.z", ""},
    {"anchoredPosition.x", ""}, {"anchoredPosition.y", ""},
    {"localScale.x", ""},      {"localScale.y", ""},      {"localScale.z", ""},
    {"localEulerAngles.x", ""}, {"localEulerAngles.y", ""}, {"localEulerAngles.z", ""},
    {"sizeDelta.x", ""},       {"sizeDelta.y", ""},
    {"color.r", "Graphic"},    {"color.g", "Graphic"},    {"color.b", "Graphic"}, {"color.a", "Graphic"},
    {"fillAmount", "Image"},
    {"active", ""},
    {"spacing.x", "GridLayoutGroup"}, {"spacing.y", "GridLayoutGroup"},
    {"canvasGroup.alpha", "CanvasGroup"},
}};

}  // namespace

std::string_view propertyName(Property p) { return kInfo[static_cast<size_t>(p)].name; }
std::string_view propertyHostName(Property p) { return kInfo[static_cast<size_t>(p)].host; }

// Compares the exact, case-sensitive text against each row; an unknown name gives nullopt. The
// index found is the enum value, which again relies on the table order.
std::optional<Property> propertyFromName(std::string_view name) {
    for (size_t i = 0; i < kInfo.size(); ++i)
        if (kInfo[i].name == name) return static_cast<Property>(i);
    return std::nullopt;
}

// A null result has two meanings, so ok tells them apart: true when the property needs no
// component, false when the needed one is absent. The cases here must agree with the host column
// of the table, since ClipPlayer uses both.
Component* findPropertyHost(GameObject& o, Property p, bool& ok) {
    Component* host = nullptr;
    switch (p) {
        case Property::ColorR: case Property::ColorG: case Property::ColorB: case Property::ColorA:
            host = o.GetComponent<Graphic>();
            break;
        case Property::FillAmount: host = o.GetComponent<Image>(); break;
        case Property::SpacingX: case Property::SpacingY: host = o.GetComponent<GridLayoutGroup>(); break;
        case Property::GroupAlpha: host = o.GetComponent<CanvasGroup>(); break;
        default: ok = true; return nullptr;
    }
    ok = host != nullptr;
    return host;
}

namespace {
// Anything other than red, green or blue falls to alpha, so callers must pass only colour
// properties.
float channel(Color c, Property p) {
    switch (p) {
        case Property::ColorR: return c.r;
        case Property::ColorG: return c.g;
        case Property::ColorB: return c.b;
        default: return c.a;
    }
}
// Works on a copy, leaving the other three channels as they were.
Color withChannel(Color c, Property p, float v) {
    switch (p) {
        case Property::ColorR: c.r = v; break;
        case Property::ColorG: c.g = v; break;
        case Property::ColorB: c.b = v; break;
        default: c.a = v; break;
    }
    return c;
}
}  // namespace

// The host must be the one findPropertyHost returned for the same property, because the casts are
// unchecked. A null host reads as 0 instead of failing.
float readProperty(GameObject& o, Component* host, Property p) {
    Transform& t = o.transform();
    switch (p) {
        case Property::ColorR: case Property::ColorG: case Property::ColorB: case Property::ColorA:
            return host ? channel(static_cast<Graphic*>(host)->color(), p) : 0.f;
        case Property::FillAmount: return host ? static_cast<Image*>(host)->fillAmount() : 0.f;
        case Property::SpacingX: return host ? static_cast<GridLayoutGroup*>(host)->spacing().x : 0.f;
        case Property::SpacingY: return host ? static_cast<GridLayoutGroup*>(host)->spacing().y : 0.f;
        case Property::GroupAlpha: return host ? static_cast<CanvasGroup*>(host)->alpha() : 0.f;
        case Property::LocalPositionX: return t.localPosition().x;
        case Property::LocalPositionY: return t.localPosition().y;
        case Property::LocalPositionZ: return t.localPosition().z;
        case Property::AnchoredPositionX: return t.anchoredPosition().x;
        case Property::AnchoredPositionY: return t.anchoredPosition().y;
        case Property::LocalScaleX: return t.localScale().x;
        case Property::LocalScaleY: return t.localScale().y;
        case Property::LocalScaleZ: return t.localScale().z;
        case Property::EulerX: return t.localEulerAngles().x;
        case Property::EulerY: return t.localEulerAngles().y;
        case Property::EulerZ: return t.localEulerAngles().z;
        case Property::SizeDeltaX: return t.sizeDelta().x;
        case Property::SizeDeltaY: return t.sizeDelta().y;
        // The flag becomes 1 or 0, which writeProperty turns back into the same state through its
        // 0.5 threshold.
        case Property::Active: return o.activeSelf() ? 1.f : 0.f;
        default: return 0;
    }
}

// Setters take whole vectors or colours, so one component is replaced in a freshly read value.
// Separate tracks for x and y can then animate the same vector in one frame without undoing each
// other. A null host makes the write do nothing.
void writeProperty(GameObject& o, Component* host, Property p, float v) {
    Transform& t = o.transform();
    switch (p) {
        case Property::ColorR: case Property::ColorG: case Property::ColorB: case Property::ColorA:
            // The cast of a null host stays null, so this one test covers a missing component.
            if (auto* g = static_cast<Graphic*>(host)) g->setColor(withChannel(g->color(), p, v));
            break;
        case Property::FillAmount:
            if (host) static_cast<Image*>(host)->setFillAmount(v);
            break;
        case Property::SpacingX: case Property::SpacingY:
            if (auto* g = static_cast<GridLayoutGroup*>(host)) {
                // Both axes are read first so that the one not being animated is written back
                // unchanged.
                Vec2 s = g->spacing();
                (p == Property::SpacingX ? s.x : s.y) = v;
                g->setSpacing(s);
            }
            break;
        case Property::GroupAlpha:
            if (host) static_cast<CanvasGroup*>(host)->setAlpha(v);
            break;
        case Property::LocalPositionX: { Vec3 q = t.localPosition(); q.x = v; t.setLocalPosition(q); break; }
        case Property::LocalPositionY: { Vec3 q = t.localPosition(); q.y = v; t.setLocalPosition(q); break; }
        case Property::LocalPositionZ: { Vec3 q = t.localPosition(); q.z = v; t.setLocalPosition(q); break; }
        case Property::AnchoredPositionX: { Vec2 q = t.anchoredPosition(); q.x = v; t.setAnchoredPosition(q); break; }
        case Property::AnchoredPositionY: { Vec2 q = t.anchoredPosition(); q.y = v; t.setAnchoredPosition(q); break; }
        case Property::LocalScaleX: { Vec3 q = t.localScale(); q.x = v; t.setLocalScale(q); break; }
        case Property::LocalScaleY: { Vec3 q = t.localScale(); q.y = v; t.setLocalScale(q); break; }
        case Property::LocalScaleZ: { Vec3 q = t.localScale(); q.z = v; t.setLocalScale(q); break; }
        case Property::EulerX: { Vec3 q = t.localEulerAngles(); q.x = v; t.setLocalEulerAngles(q); break; }
        case Property::EulerY: { Vec3 q = t.localEulerAngles(); q.y = v; t.setLocalEulerAngles(q); break; }
        case Property::EulerZ: t.setLocalRotationZ(v); break;
        case Property::SizeDeltaX: { Vec2 q = t.sizeDelta(); q.x = v; t.setSizeDelta(q); break; }
        case Property::SizeDeltaY: { Vec2 q = t.sizeDelta(); q.y = v; t.setSizeDelta(q); break; }
        // A curve is continuous but the flag is not: a linear ramp from 0 to 1 over 2 seconds
        // switches the object on at 1 second, where the value reaches 0.5.
        case Property::Active: o.SetActive(v >= 0.5f); break;
        default: break;
    }
}

// Sprite tracks need an Image; ClipPlayer takes null here as a reason to skip the track.
Component* findSpriteHost(GameObject& o) { return o.GetComponent<Image>(); }

// A null result can mean either no host or an Image without a sprite.
std::shared_ptr<Sprite> readSprite(Component* host) {
    return host ? static_cast<Image*>(host)->sprite() : nullptr;
}

void writeSprite(Component* host, const std::shared_ptr<Sprite>& sprite) {
    // The pose is written every frame but the sprite changes only at some keys, so the setter is
    // called only when the pointer differs. A null sprite is compared and assigned like any other.
    if (auto* img = static_cast<Image*>(host); img && img->sprite() != sprite) img->setSprite(sprite);
}

}  // namespace engine
