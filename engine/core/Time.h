/*
 * Holds one shared set of clock values behind static getters; no time is measured here, and the
 * values change only through state(), the setters and reset().
 */
#pragma once
// Frame clocks. Game time is scaled and stops while the app is paused;
// unscaled and real time keep going.
namespace engine {

struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.f / 3.f;
    long frameCount = 0;
    bool inFixedStep = false;
    float savedDelta = 0;
};

class Time {
public:
    // Float gets coarse as time grows: near 100000 seconds its steps are about 0.008, so routine
    // deadlines use the double getter.
    static float time() { return static_cast<float>(s_.time); }
    static double timeAsDouble() { return s_.time; }
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
    static double unscaledTimeAsDouble() { return s_.unscaledTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_.realtime); }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void setFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt; }
    static float timeScale() { return s_.timeScale; }
    // A negative scale is stored as 0, so game time cannot be set to run backwards here.
    static void setTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }
    static long frameCount() { return s_.frameCount; }
    static bool inFixedStep() { return s_.inFixedStep; }

    using State = TimeState;
    static State& state() { return s_; }
    // Settings go back too: timeScale to 1 and fixedDeltaTime to 0.02.
    static void reset() { s_ = State{}; }

private:
    static inline State s_{};
};

}  // namespace engine
