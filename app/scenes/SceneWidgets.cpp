/*
 * Creates a child object, places it in its parent and sets up one UI component on it. The image
 * builder takes the anchor from the caller and returns the object, while the label builder fixes
 * the anchor at the parent's centre and returns the component, whose text callers can then change
 * directly.
 */
#include "app/scenes/SceneWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Image.h"

namespace mentis {
using namespace engine;

GameObject* MakeImage(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 anchor, Vec2 pos,
                      Vec2 size) {
    auto* go = GameObject::Create(name, parent);
    go->transform().place(anchor, pos, size);
    go->AddComponent<Image>()->setSprite(LoadSprite(sprite));
    return go;
}

Label* MakeLabel(const std::string& name, GameObject* parent, const std::string& text, Vec2 pos, Vec2 size,
                 int fontSize, Color color) {
    auto* go = GameObject::Create(name, parent);
    go->transform().place({0.5f, 0.5f}, pos, size);
    auto* l = go->AddComponent<Label>();
    l->setText(text);
    l->setFontSize(fontSize);
    l->setColor(color);
    l->setAlignment(TextAnchor::MiddleCenter);
    l->setWrap(true);
    return l;
}

}  // namespace mentis
