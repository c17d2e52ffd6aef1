#pragma once
// Goes on an inner scroll view nested in an outer one that scrolls the other way. A drag that
// begins mostly along the outer view's direction is handed to the outer view for its whole
// length; the inner view stays still meanwhile.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class ScrollRect;
}

namespace mentis {

class SecondScrollRect : public engine::Behaviour<SecondScrollRect>,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    engine::Ref<engine::ScrollRect> OtherScrollRect;
    engine::Ref<engine::ScrollRect> _myScrollRect;
    // The current drag is being handed to the outer view.
    bool scrollOther = false;
    // The outer view takes horizontal drags (the inner one scrolls vertically).
    bool scrollOtherHorizontally = false;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void endPassing(engine::PointerEventData& e);
};

}  // namespace mentis
