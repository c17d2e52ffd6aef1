#pragma once
// Property tweens: a value moves from where it is when the tween starts (after its
// delay) to a target over a duration, with an ease. They run in the Animation phase on
// scaled time unless made unscaled, counting from the frame after the one they were made
// in. A tween whose target is destroyed is dropped quietly.
//
//   Tween::MoveLocal(panel, {0, 0, 0}, 0.5f).delay(0.2f).ease(Ease::OutCubic).onComplete([] { ... });
#include <functional>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"

namespace engine {

class Object;
class GameObject;
class Graphic;
class Image;
class CanvasGroup;
class ScrollRect;

namespace detail {
struct TweenData;
}

class TweenHandle {
public:
    TweenHandle() = default;
    // Settings apply while the tween has not started moving.
    TweenHandle& delay(float seconds);
    TweenHandle& ease(Ease e);
    TweenHandle& onComplete(std::function<void()> fn);
    TweenHandle& unscaled(bool on = true);
    // Stops it where it is; onComplete is not called.
    void kill();
    // False once it completed, was killed or lost its target.
    bool active() const;

private:
    friend class Tween;
    explicit TweenHandle(std::weak_ptr<detail::TweenData> d) : data_(std::move(d)) {}
    std::weak_ptr<detail::TweenData> data_;
};

class Tween {
public:
    static TweenHandle MoveLocal(GameObject* target, Vec3 to, float duration);
    static TweenHandle MoveAnchored(GameObject* target, Vec2 to, float duration);
    static TweenHandle Scale(GameObject* target, Vec3 to, float duration);
    static TweenHandle RotateZ(GameObject* target, float toDegrees, float duration);
    // Alpha of an Image or Label (its colour's other channels stay).
    static TweenHandle Fade(Graphic* target, float toAlpha, float duration);
    static TweenHandle Fade(CanvasGroup* target, float toAlpha, float duration);
    static TweenHandle ColorTo(Graphic* target, Color to, float duration);
    static TweenHandle Fill(Image* target, float toAmount, float duration);
    static TweenHandle Scroll(ScrollRect* target, Vec2 toNormalized, float duration);
    // Any value tied to `target`'s life: `start` runs when the tween starts moving and
    // returns the function that receives the eased progress (0 to 1, exactly 1 at the end).
    static TweenHandle Custom(Object* target, float duration,
                              std::function<std::function<void(float)>()> start);

    // Kills the tweens of `target` (exactly that object or component) without completing
    // them. Returns how many were running.
    static int Kill(const Object* target);
    static bool IsTweening(const Object* target);
    static int KillAll();
    static int runningCount();
};

// Called by the animation phase.
struct TweenSystem {
    static void update(float dt, float unscaledDt);
    static void reset();
};

}  // namespace engine
