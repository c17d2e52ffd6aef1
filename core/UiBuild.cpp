/*
 * Assembles screen parts from game objects and components, the larger helpers resting on the
 * smaller ones. AddButton uses Rect and AddImage, then AddCodedLabel on a child rect for the
 * caption; AddScreenBackdrop puts an image rect under a canvas of its own.
 */
#include "core/UiBuild.h"

#include "core/SetText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis::ui {
using engine::GameObject;

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    // Through the engine's loader so a picture's 9-slice border and pivot come with it.
    return engine::LoadSprite(path);
}

GameObject* Rect(const std::string& name, GameObject* parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().stretch();
    // Anchors come after stretch so that the caller's fractions are the ones that remain: {0.05,
    // 0.1} to {0.95, 0.9} covers 90% of the parent's width and 80% of its height.
    o->transform().setAnchors(anchorMin, anchorMax);
    return o;
}

engine::Image* AddImage(GameObject* object, const std::string& spritePath, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    // An empty path skips loading and leaves an image without a sprite, which still gets its
    // colour.
    if (!spritePath.empty()) image->setSprite(LoadSprite(spritePath));
    image->setColor(color);
    return image;
}

GameObject* AddScreenBackdrop(const std::string& spritePath) {
    GameObject* backdrop = GameObject::Create("Backdrop");
    auto* canvas = backdrop->AddComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(-1000);
    auto* image = AddImage(Rect("Image", backdrop, {0, 0}, {1, 1}), spritePath);
    // The backdrop is decoration, so it must not take pointer hits.
    image->setRaycastTarget(false);
    return backdrop;
}

engine::Label* AddCodedLabel(GameObject* object, const std::string& textCode, int fontSize, engine::Color color) {
    auto* label = object->AddComponent<engine::Label>();
    label->setFontSize(fontSize);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setWrap(true);
    label->setColor(color);
    auto* coded = object->AddComponent<SetText>();
    coded->textCode = textCode;
    // SetText::Update does not watch textCode, so the text must be fetched explicitly once the
    // code is set. The label is added first because SetText looks for it on the same object.
    coded->CheckAndChangeText();
    return label;
}

engine::Button* AddButton(GameObject* parent, const std::string& name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                          const std::string& spritePath, const std::string& textCode, std::function<void()> onClick) {
    GameObject* o = Rect(name, parent, anchorMin, anchorMax);
    AddImage(o, spritePath);
    auto* button = o->AddComponent<engine::Button>();
    button->onClick.Subscribe(std::move(onClick), button);
    if (!textCode.empty()) AddCodedLabel(Rect("Text", o, {0.05f, 0.1f}, {0.95f, 0.9f}), textCode, 34);
    return button;
}

}  // namespace mentis::ui
