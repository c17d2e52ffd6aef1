#include "core/ui/SecondScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"

namespace mentis {

using engine::PointerEventData;
using engine::ScrollRect;

void SecondScrollRect::Awake() {
    _myScrollRect = gameObject()->GetComponent<ScrollRect>();
    ScrollRect* mine = _myScrollRect.get();
    if (!mine) {
        engine::Log::warning("SecondScrollRect on '" + gameObject()->path() + "' has no scroll view on its object");
        return;
    }
    scrollOtherHorizontally = mine->vertical();
    if (mine->horizontal() && mine->vertical())
        engine::Log::warning("You have added the SecondScrollRect to a scroll view that already has both directions selected");
    if (ScrollRect* other = OtherScrollRect.get()) {
        if (scrollOtherHorizontally && !other->horizontal())
            engine::Log::warning("The other scroll rect doesnt support scrolling horizontally");
        else if (!scrollOtherHorizontally && !other->vertical())
            engine::Log::warning("The other scroll rect doesnt support scrolling vertically");
    }
}

// While this routes the drags, the view's own hand-off would give the outer view each drag twice.
void SecondScrollRect::OnEnable() {
    if (ScrollRect* mine = _myScrollRect.get()) mine->setHandOffDrags(false);
}

void SecondScrollRect::OnDisable() {
    // Switched off mid-drag, this would never see the end of it: finish the hand-off now, or the
    // inner view would stay disabled for good.
    if (scrollOther) {
        PointerEventData e;
        if (auto* es = engine::EventSystem::current()) e = es->pointer();
        endPassing(e);
    }
    if (ScrollRect* mine = _myScrollRect.get()) mine->setHandOffDrags(true);
}

void SecondScrollRect::OnBeginDrag(PointerEventData& e) {
    ScrollRect* mine = _myScrollRect.get();
    ScrollRect* other = OtherScrollRect.get();
    if (!mine || !other) return;  // nothing to hand to: the inner view keeps the drag
    const float dx = std::abs(e.position.x - e.pressPosition.x);
    const float dy = std::abs(e.position.y - e.pressPosition.y);
    if ((scrollOtherHorizontally && dx > dy) || (!scrollOtherHorizontally && dy > dx)) {
        scrollOther = true;
        mine->setEnabled(false);
        other->OnBeginDrag(e);
    }
}

void SecondScrollRect::OnDrag(PointerEventData& e) {
    if (!scrollOther) return;
    if (ScrollRect* other = OtherScrollRect.get()) other->OnDrag(e);
}

void SecondScrollRect::OnEndDrag(PointerEventData& e) {
    if (scrollOther) endPassing(e);
}

void SecondScrollRect::endPassing(PointerEventData& e) {
    scrollOther = false;
    if (ScrollRect* mine = _myScrollRect.get()) mine->setEnabled(true);
    if (ScrollRect* other = OtherScrollRect.get()) other->OnEndDrag(e);
}

}  // namespace mentis
