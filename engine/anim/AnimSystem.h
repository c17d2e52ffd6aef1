#pragma once
// Drives animation in the engine's Animation phase (after Update and routines, before
// LateUpdate): tweens first, then the Animation and Animator components, so that a clip
// wins over a tween on the same property.
#include "engine/core/Component.h"

namespace engine {

class Engine;

// Base of components sampled by the animation phase while they are enabled and active.
class AnimatedComponent : public Component {
public:
    using Component::Component;
    // Follow the unscaled clock (runs while the time scale is 0, e.g. a scene fade).
    bool useUnscaledTime = false;
    // Whether sampling can still change something or fire an event (the loop keeps frames
    // coming while any does).
    virtual bool animating() const { return true; }

protected:
    friend class AnimSystem;
    virtual void advanceAnimation(float dt) = 0;
    // Derived components call these from OnEnable/OnDisable.
    void startSampling();
    void stopSampling();
};

class AnimSystem {
public:
    // Installs the Animation-phase hook on `engine`. Calling it again is harmless; the
    // components and tweens install it themselves when first used.
    static void Install(Engine& engine);
    static bool installed();
    // A tween runs, or an enabled animated component is animating.
    static bool busy();

private:
    friend class AnimatedComponent;
    static void add(AnimatedComponent* c);
    static void remove(AnimatedComponent* c);
    static void tick();
};

}  // namespace engine
