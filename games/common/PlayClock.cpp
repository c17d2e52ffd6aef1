#include "games/common/PlayClock.h"

namespace mentis::games {

void PlayClock::Reset() {
    storedTime_ = 0;
    startTime_ = 0;
    running_ = false;
}

void PlayClock::Start(float now) {
    storedTime_ = 0;
    startTime_ = now;
    running_ = true;
}

bool PlayClock::Pause(float now) {
    if (!running_) return false;
    // A clock that went back (a reset engine clock) banks nothing rather than a negative stretch.
    if (now > startTime_) storedTime_ += now - startTime_;
    running_ = false;
    return true;
}

bool PlayClock::Resume(float now) {
    if (running_) return false;
    startTime_ = now;
    running_ = true;
    return true;
}

float PlayClock::Elapsed(float now) const {
    if (!running_ || now <= startTime_) return storedTime_;
    return storedTime_ + (now - startTime_);
}

}  // namespace mentis::games
