/*
 * Plays a clip on a mixer channel, or as a plain clock when the device does not open or the clip
 * has no chunk. Start picks the mode and the other methods branch on it. In both modes the
 * position comes from start_, not from the mixer.
 */
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
}

bool Voice::Start(std::shared_ptr<AudioClip> clip, bool loop, float volume, int channel) {
    // Must run before id_ changes, because the old channel is halted by its old id.
    Stop();
    clip_ = std::move(clip);
    loop_ = loop;
    paused_ = false;
    start_ = Time::unscaledTimeAsDouble();
    if (!clip_) return false;
    id_ = g_nextId++;
    if (AudioDevice::Open() && clip_->chunk()) {
        channel_ = AudioDevice::StartChannel(clip_->chunk(), loop, volume, id_, channel, endMark_);
        // Stop left mode_ at Idle, so a refused channel reads as not playing, though clip_ is
        // kept.
        if (channel_ < 0) return false;
        mode_ = Mode::Channel;
    } else {
        mode_ = Mode::Timed;
    }
    return true;
}

void Voice::Stop() {
    if (mode_ == Mode::Channel) AudioDevice::HaltChannel(channel_, id_);
    mode_ = Mode::Idle;
    channel_ = -1;
    paused_ = false;
}

void Voice::Pause() {
    if (paused_ || !alive()) return;
    paused_ = true;
    pausedAt_ = Time::unscaledTimeAsDouble();
    if (mode_ == Mode::Channel) AudioDevice::PauseChannel(channel_, id_);
}

void Voice::Resume() {
    if (!paused_) return;
    paused_ = false;
    // Shifts the start by the pause: started at 10, paused at 12 and resumed at 20 gives 18, so
    // elapsed() is still 2.
    start_ += std::max(0.0, Time::unscaledTimeAsDouble() - pausedAt_);
    if (mode_ == Mode::Channel) AudioDevice::ResumeChannel(channel_, id_);
}

void Voice::SetVolume(float volume) {
    if (mode_ == Mode::Channel) AudioDevice::SetChannelVolume(channel_, id_, volume);
}

bool Voice::alive() const {
    switch (mode_) {
        case Mode::Channel: return !AudioDevice::ChannelEnded(channel_, id_, endMark_);
        // clip_ is never null here, since Start returns before choosing a mode without one.
        case Mode::Timed: return loop_ || paused_ || elapsed() < clip_->length();
        case Mode::Idle: break;
    }
    return false;
}

bool Voice::playing() const { return !paused_ && alive(); }
bool Voice::paused() const { return paused_ && alive(); }

double Voice::elapsed() const {
    const double now = paused_ ? pausedAt_ : Time::unscaledTimeAsDouble();
    return std::max(0.0, now - start_);
}

float Voice::time() const {
    if (!alive() || !clip_) return 0;
    const double length = clip_->length();
    if (length <= 0) return 0;
    const double t = elapsed();
    return static_cast<float>(loop_ ? std::fmod(t, length) : std::min(t, length));
}

int Voice::channel() const { return mode_ == Mode::Channel && alive() ? channel_ : -1; }

}  // namespace engine
