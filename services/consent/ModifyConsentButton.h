#pragma once
// A settings button that reopens the ad network's consent form. Hidden until the back-end says the
// form can be modified (on LevelPlay it never does); shown then, at once or when the ad manager
// announces it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Corvane {

class ModifyConsentButton : public engine::Behaviour<ModifyConsentButton> {
public:
    // The button's own object; this component may sit on a parent that stays active.
    engine::Ref<engine::GameObject> _buttonObject;

    // Bound to the button.
    void ButtonClick();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowButton(bool show);
    void StopListening();

    bool m_firstEnableDone = false;
    engine::Subscription m_readySub;
};

}  // namespace Corvane
