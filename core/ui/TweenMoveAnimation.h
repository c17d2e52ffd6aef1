#pragma once
// Slides an element in: it starts at its resting place plus an offset and eases back to it.
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace mentis {

class TweenMoveAnimation : public engine::Behaviour<TweenMoveAnimation> {
public:
    TweenMoveAnimation() = default;
    // A copy starts with no slide of its own.
    TweenMoveAnimation(const TweenMoveAnimation& other);

    bool _animateOnStart = true;
    engine::Vec3 _startOffset;
    float _duration = 0;
    float _delay = 0;
    engine::Ease _ease = engine::Ease::InOutSine;

    // The element's current position is its resting place, unless a slide is still under way:
    // then that slide's resting place is kept (it starts over from the offset).
    void StartAnimation();
    // Kills the tweens on the element where they are, without completing them.
    void StopAnimation();

protected:
    void Start() override;

private:
    // A rect element moves by its anchored position (plus z), so a parent resized during the
    // slide does not shift where it comes to rest; anything else by its local position.
    static engine::Vec3 place(const engine::Transform& t);
    static void setPlace(engine::Transform& t, engine::Vec3 p);

    engine::Vec3 end_;
    engine::TweenHandle slide_;
};

}  // namespace mentis
