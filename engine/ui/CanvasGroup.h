#pragma once
// Alpha, interactability and raycast blocking for a whole subtree. Nested groups multiply unless
// a group ignores its parents.
#include "engine/ui/UIComponent.h"

namespace engine {

class CanvasGroup : public Behaviour<CanvasGroup, UIComponent> {
public:
    CanvasGroup() { uiKind_ = kCanvasGroup; }

    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = clamp01(a); }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on, ++interactableChanges_; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on, RaycastChanges::Mark(); }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on, RaycastChanges::Mark(), ++interactableChanges_; }

    // Combined state of the enabled groups at and above an object.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const GameObject* object);
    // Moves on whenever a group's interactable or ignore-parents setting changes.
    static uint64_t InteractableChanges() { return interactableChanges_; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    static inline uint64_t interactableChanges_ = 0;
};

}  // namespace engine
