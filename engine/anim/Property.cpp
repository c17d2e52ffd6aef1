#include "engine/anim/Property.h"

#include <array>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct Info {
    std::string_view name;
    std::string_view host;
};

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

std::optional<Property> propertyFromName(std::string_view name) {
    for (size_t i = 0; i < kInfo.size(); ++i)
        if (kInfo[i].name == name) return static_cast<Property>(i);
    return std::nullopt;
}

Component* findPropertyHost(GameObject&, Property p, bool& ok) {
    ok = propertyHostName(p).empty();
    return nullptr;
}

float readProperty(GameObject& o, Component*, Property p) {
    Transform& t = o.transform();
    switch (p) {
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
        case Property::Active: return o.activeSelf() ? 1.f : 0.f;
        default: return 0;
    }
}

void writeProperty(GameObject& o, Component*, Property p, float v) {
    Transform& t = o.transform();
    switch (p) {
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
        case Property::Active: o.SetActive(v >= 0.5f); break;
        default: break;
    }
}

Component* findSpriteHost(GameObject&) { return nullptr; }
std::shared_ptr<Sprite> readSprite(Component*) { return nullptr; }
void writeSprite(Component*, const std::shared_ptr<Sprite>&) {}

}  // namespace engine
