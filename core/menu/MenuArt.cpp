#include "core/menu/MenuArt.h"

#include "core/SetText.h"
#include "core/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Label.h"

namespace mentis::menu {

std::shared_ptr<engine::Sprite> SpriteOr(const std::string& path, const std::string& fallback) {
    if (auto sprite = ui::LoadSprite(path)) return sprite;
    return fallback.empty() ? nullptr : ui::LoadSprite(fallback);
}

engine::Color CategoryColor(std::string_view artName) {
    if (artName == "memory") return engine::Color::rgba8(142, 68, 173);
    if (artName == "reasoning") return engine::Color::rgba8(30, 136, 229);
    if (artName == "attention") return engine::Color::rgba8(245, 124, 0);
    if (artName == "visuospatial") return engine::Color::rgba8(46, 160, 67);
    if (artName == "coordination") return engine::Color::rgba8(229, 57, 53);
    return engine::Color::rgba8(96, 125, 139);
}

engine::Label* FittedLabel(engine::GameObject* object, const std::string& textCode, int maxSize, int minSize,
                           engine::Color color, bool bold) {
    engine::Label* label = ui::AddCodedLabel(object, textCode, maxSize, color);
    label->setBold(bold);
    label->setBestFit(true);
    label->setBestFitRange(minSize, maxSize);
    label->setRaycastTarget(false);
    return label;
}

engine::GameObject* TopRect(const std::string& name, engine::GameObject* parent, float left, float top, float right,
                            float bottom) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform().stretch();
    o->transform().setAnchors({0, 1}, {1, 1});
    o->transform().setOffsetMin({left, -bottom});
    o->transform().setOffsetMax({-right, -top});
    return o;
}

}  // namespace mentis::menu
