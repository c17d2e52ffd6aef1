#pragma once
// Clickable element with a colour-tint transition on its target graphic.
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Behaviour<Button, UIComponent>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    Event<> onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Own flag and every canvas group above.
    bool IsInteractable() const;

    // The graphic tinted by the transition; null means the graphic on this object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { target_ = g; }

    Color normalColor = Color::white();
    Color pressedColor = Color::rgba8(200, 200, 200);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float fadeDuration = 0.1f;  // seconds of unscaled time; 0 switches at once

    // Pressed and the pointer still over it.
    bool isPressed() const { return down_ && inside_; }
    // Clicks from code: fires onClick when interactable.
    void Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Color targetTint() const;
    void applyTint(bool instant);

    bool interactable_ = true;
    Ref<Graphic> target_;
    bool down_ = false, inside_ = false;
    Color fromTint_ = Color::white(), toTint_ = Color::white();
    float fadeT_ = 1;
    // The groups' say on interactability, asked every frame: kept while neither the tree nor any
    // group's interactable setting changed.
    mutable bool groupsInteractable_ = true;
    mutable uint64_t groupsSeenTree_ = ~uint64_t{0}, groupsSeenGroups_ = ~uint64_t{0};
};

}  // namespace engine
