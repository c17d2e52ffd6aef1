/*
 * Turns pointer events into clicks and fades a tint on the target graphic. The pointer handlers
 * set the down and inside flags, LateUpdate derives the wanted colour from them and from
 * interactability, and applyTint moves the shown tint towards it. A click arrives as an event of
 * its own and goes through Press, which drops it when the button is not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TreeChanges.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    // The own flag is tested outside the cache, so changing it needs no counter.
    if (!interactable_) return false;
    if (groupsSeenTree_ != TreeChanges::Count() || groupsSeenGroups_ != CanvasGroup::InteractableChanges()) {
        groupsInteractable_ = CanvasGroup::Effective(gameObject()).interactable;
        groupsSeenTree_ = TreeChanges::Count();
        groupsSeenGroups_ = CanvasGroup::InteractableChanges();
    }
    return groupsInteractable_;
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    if (!gameObject()) return nullptr;
    // Asked every frame for every button: the kind mask answers what a cast would.
    for (const auto& c : gameObject()->components())
        if (!c->destroyed() && c->isUI() && (static_cast<const UIComponent*>(c.get())->uiKind() & kGraphic))
            return static_cast<Graphic*>(static_cast<UIComponent*>(c.get()));
    return nullptr;
}

Color Button::targetTint() const {
    if (!IsInteractable()) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Button::applyTint(bool instant) {
    Graphic* g = targetGraphic();
    if (!g) return;
    const Color want = targetTint();
    if (instant || fadeDuration <= 0) {
        toTint_ = fromTint_ = want;
        fadeT_ = 1;
    } else if (want != toTint_) {
        // A new goal starts from the tint shown now, so a press released halfway through its fade
        // turns back without a jump.
        fromTint_ = g->transitionTint();
        toTint_ = want;
        fadeT_ = 0;
    }
    // With a fade of 0.1 s, a frame of 0.025 s adds 0.25, so four frames reach the goal.
    if (fadeT_ < 1) fadeT_ = std::min(1.f, fadeT_ + Time::unscaledDeltaTime() / fadeDuration);
    g->setTransitionTint(Color::lerp(fromTint_, toTint_, fadeT_));
}

void Button::OnEnable() { applyTint(true); }

void Button::OnDisable() {
    // Cleared so that a button disabled while held does not come back looking pressed.
    down_ = inside_ = false;
    if (Graphic* g = targetGraphic()) g->setTransitionTint(Color::white());
}

// Late, so a change of interactability made anywhere in Update shows in the same frame.
void Button::LateUpdate() { applyTint(false); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    down_ = true;
    inside_ = true;
}

void Button::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    down_ = false;
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::OnPointerEnter(PointerEventData&) { inside_ = true; }
void Button::OnPointerExit(PointerEventData&) { inside_ = false; }

}  // namespace engine
