#pragma once
// The play time of a level: the stretches of play banked in storedTime_ plus the one running
// since startTime_. Pausing banks the running stretch once; a second pause, or a resume while
// running, changes nothing. Plain arithmetic on the times it is given, so it is tested alone.
namespace mentis::games {

class PlayClock {
public:
    // Stopped at zero.
    void Reset();
    // Zero, and running from `now`.
    void Start(float now);
    // Banks the running stretch and stops. False (and nothing banked) when it was not running.
    bool Pause(float now);
    // Runs again from `now`, the banked time kept. False when it was running already.
    bool Resume(float now);

    // The banked stretches plus the running one.
    float Elapsed(float now) const;
    bool running() const { return running_; }
    float storedTime() const { return storedTime_; }
    float startTime() const { return startTime_; }

private:
    float storedTime_ = 0;
    float startTime_ = 0;
    bool running_ = false;
};

}  // namespace mentis::games
