#pragma once
// Turns frame time into whole steps of a fixed length, so a motion given "per frame" runs at the
// same speed whatever the display rate. Feed it game time (scaled): time scale 0 yields no steps.
namespace engine {

class FixedRateStepper {
public:
    static constexpr float kDefaultStep = 1.f / 60.f;

    explicit FixedRateStepper(float step = kDefaultStep);

    // Adds `deltaTime` seconds and returns how many whole steps fell due (0 for a negative or
    // zero time). The remainder is kept for the next call.
    int Advance(float deltaTime);
    // Advance with this frame's game time (Time::deltaTime).
    int AdvanceFrame();
    void Reset() { carried_ = 0; }

    float step() const { return step_; }
    // Time carried over, as a fraction of a step in [0, 1) (for drawing between steps).
    float fraction() const { return static_cast<float>(carried_ / step_); }

private:
    float step_;
    double carried_ = 0;
};

}  // namespace engine
