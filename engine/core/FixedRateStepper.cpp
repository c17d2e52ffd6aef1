#include "engine/core/FixedRateStepper.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

FixedRateStepper::FixedRateStepper(float step) : step_(step > 0 ? step : kDefaultStep) {}

int FixedRateStepper::Advance(float deltaTime) {
    if (!(deltaTime > 0)) return 0;
    carried_ += deltaTime;
    // A frame of exactly one step in single precision must count as one step, not as a
    // hair less: allow a thousandth of a step of slack.
    double due = std::floor(carried_ / step_ + 1e-3);
    if (due < 1) return 0;
    carried_ -= due * step_;
    if (carried_ < 0) carried_ = 0;
    return static_cast<int>(due);
}

int FixedRateStepper::AdvanceFrame() { return Advance(Time::deltaTime()); }

}  // namespace engine
