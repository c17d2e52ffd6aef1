/*
 * Builds the overlay screens from game objects and keeps a process-wide count of the open ones.
 * CreateOverlay makes the layered root, and the other builders fill its content column, with
 * AddCaptionButton combining the rect, picture and text helpers. Creating an overlay does not
 * count it: its owner calls CountOverlay on opening and again on closing.
 */
#include "services/sdk/local/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace sdk::local {
using engine::GameObject;

namespace {
int g_openOverlays = 0;
}

int OpenOverlays() { return g_openOverlays; }
// The count stops at zero, so a surplus -1 cannot hide the next overlay that opens.
void CountOverlay(int delta) { g_openOverlays = g_openOverlays + delta < 0 ? 0 : g_openOverlays + delta; }

GameObject* CreateOverlay(const std::string& name, int sortingOrder, engine::Color dim, GameObject** content) {
    GameObject* root = GameObject::Create(name);
    GameObject::DontDestroyOnLoad(root);
    GameObject* back = GameObject::Create("Dim", root);
    auto* backCanvas = back->AddComponent<engine::Canvas>();
    backCanvas->setOverrideSorting(true);
    backCanvas->setSortingOrder(sortingOrder);
    AddPicture(AnchoredRect("Image", back, {0, 0}, {1, 1}), "Sprites/UI/white", dim);
    GameObject* column = GameObject::Create("Content", root);
    auto* columnCanvas = column->AddComponent<engine::Canvas>();
    columnCanvas->setOverrideSorting(true);
    // An overlay takes two neighbouring orders: an ad screen uses 32500 and 32501, still below the
    // consent form's 32700.
    columnCanvas->setSortingOrder(sortingOrder + 1);
    columnCanvas->setPortraitColumn(true);
    if (content) *content = column;
    return root;
}

// Anchors are fractions of the parent's rect, so {0, 0} to {1, 1} covers it all.
GameObject* AnchoredRect(const std::string& name, GameObject* parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().stretch();
    o->transform().setAnchors(anchorMin, anchorMax);
    return o;
}

engine::Image* AddPicture(GameObject* object, const std::string& spritePath, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    // With an empty path no sprite is loaded and only the colour is set.
    if (!spritePath.empty()) image->setSprite(engine::LoadSprite(spritePath));
    image->setColor(color);
    return image;
}

engine::Label* AddText(GameObject* object, const std::string& text, int fontSize, engine::Color color, bool bold) {
    auto* label = object->AddComponent<engine::Label>();
    label->setFontSize(fontSize);
    label->setBold(bold);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setWrap(true);
    label->setBestFit(true);
    // The text may shrink to half its size but not below 10: size 30 gives 15 to 30, size 16 gives
    // 10 to 16.
    label->setBestFitRange(fontSize / 2 > 10 ? fontSize / 2 : 10, fontSize);
    label->setColor(color);
    // The label lets taps through, so a caption does not block the button beneath it.
    label->setRaycastTarget(false);
    label->setText(text);
    return label;
}

engine::Button* AddCaptionButton(GameObject* parent, const std::string& name, engine::Vec2 anchorMin,
                                 engine::Vec2 anchorMax, const std::string& spritePath, const std::string& caption,
                                 int fontSize, std::function<void()> onClick) {
    GameObject* o = AnchoredRect(name, parent, anchorMin, anchorMax);
    AddPicture(o, spritePath);
    auto* button = o->AddComponent<engine::Button>();
    button->onClick.Subscribe(std::move(onClick), button);
    // The caption's rect keeps a margin of 6% at the sides and 10% above and below.
    if (!caption.empty())
        AddText(AnchoredRect("Text", o, {0.06f, 0.1f}, {0.94f, 0.9f}), caption, fontSize, engine::Color::white(), true);
    return button;
}

}  // namespace sdk::local
