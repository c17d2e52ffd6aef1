#pragma once
// Two-finger pinch over the touch list. A pinch is on while at least two fingers are held; it
// uses the first two held fingers, and starts over when that pair changes. Read it once a frame,
// after the frame's input has been fed (Update or later).
#include "engine/core/Math.h"

namespace engine {

struct PinchState {
    bool active = false;  // two fingers are held
    bool began = false;   // the pinch started this frame
    bool ended = false;   // it stopped this frame (the values are those of its last frame)
    int fingerA = -1, fingerB = -1;
    Vec2 a, b;                   // the fingers now (UI space)
    float distance = 0;          // between them now
    float previousDistance = 0;  // a frame ago (positions less this frame's movement)
    Vec2 midpoint;
    float startDistance = 0;
    Vec2 startMidpoint;

    // Distance now over the start distance; 1 while the start distance is zero, so a pinch that
    // began with both fingers on one point never scales by infinity or NaN.
    float ratio() const { return startDistance > kMinDistance ? distance / startDistance : 1.f; }
    // Change of the finger distance since the last frame (positive when spreading).
    float distanceDelta() const { return distance - previousDistance; }

    static constexpr float kMinDistance = 1e-3f;
};

class PinchReader {
public:
    // Reads this frame's touches.
    const PinchState& Update();
    const PinchState& state() const { return state_; }
    void Reset() { state_ = {}; }

private:
    PinchState state_;
};

}  // namespace engine
