#pragma once
// One sound being played: a mixer channel when the device is open, otherwise a clock on unscaled
// time that runs for the clip length, so silent runs report playing exactly as long.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class Voice {
public:
    Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice() { Stop(); }

    // Restarts from the beginning. `channel` -1 takes any free channel. False when nothing plays.
    bool Start(std::shared_ptr<AudioClip> clip, bool loop, float volume, int channel = -1);
    void Stop();
    void Pause();
    void Resume();
    void SetVolume(float volume);

    bool playing() const;
    bool paused() const;
    // Seconds into the clip; 0 when stopped.
    float time() const;
    // Mixer channel while one is held, else -1.
    int channel() const;
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

private:
    enum class Mode { Idle, Channel, Timed };
    bool alive() const;
    double elapsed() const;

    Mode mode_ = Mode::Idle;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool paused_ = false;
    int channel_ = -1;
    std::uint64_t id_ = 0;
    std::uint32_t endMark_ = 0;
    double start_ = 0, pausedAt_ = 0;
};

}  // namespace engine
