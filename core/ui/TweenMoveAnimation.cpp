/*
 * Slides an element from an offset back to its resting place, reading and writing positions
 * through place and setPlace so that rects and plain transforms share one path.
 */
#include "core/ui/TweenMoveAnimation.h"

#include "engine/core/GameObject.h"

namespace mentis {

using engine::Transform;
using engine::Vec3;

// Copies the settings only; the running slide and its resting place stay with the original.
TweenMoveAnimation::TweenMoveAnimation(const TweenMoveAnimation& other)
    : Behaviour(other),
      _animateOnStart(other._animateOnStart),
      _startOffset(other._startOffset),
      _duration(other._duration),
      _delay(other._delay),
      _ease(other._ease) {}

void TweenMoveAnimation::Start() {
    if (_animateOnStart) StartAnimation();
}

Vec3 TweenMoveAnimation::place(const Transform& t) {
    if (t.isRect()) return {t.anchoredPosition(), t.localPosition().z};
    return t.localPosition();
}

void TweenMoveAnimation::setPlace(Transform& t, Vec3 p) {
    if (!t.isRect()) {
        t.setLocalPosition(p);
        return;
    }
    // The anchored position goes first, then the local position is read back, so that setting z
    // keeps the x and y that resulted.
    t.setAnchoredPosition(p.xy());
    const Vec3 local = t.localPosition();
    t.setLocalPosition({local.x, local.y, p.z});
}

void TweenMoveAnimation::StartAnimation() {
    // Taking a mid-slide position as the resting place would leave the element off its place.
    if (slide_.active()) slide_.kill();
    else end_ = place(transform());
    // Moved at once, before the delay runs, so the element doesn't wait at its resting place and
    // then jump.
    setPlace(transform(), end_ + _startOffset);
    const Vec3 to = end_;
    engine::Ref<engine::GameObject> element(gameObject());
    slide_ = engine::Tween::Custom(gameObject(), _duration, [element, to]() -> std::function<void(float)> {
                 const Vec3 from = place(element->transform());
                 return [element, from, to](float k) { setPlace(element->transform(), Vec3::lerp(from, to, k)); };
             })
                 .delay(_delay)
                 .ease(_ease);
}

void TweenMoveAnimation::StopAnimation() { engine::Tween::Kill(gameObject()); }

}  // namespace mentis
