#pragma once
// Component that plays one clip at a time. Its sound stops when the source or its object is
// disabled or destroyed, so nothing outlives the object that made it.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    // Copies the settings; a copy starts silent.
    AudioSource(const AudioSource& other);
    ~AudioSource() override = default;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the one playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; applies to the sound already playing.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    // Takes effect at the next Play.
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Play when enabled (on creation and whenever re-enabled).
    bool playOnAwake = false;

    // Restarts the clip. With no clip, or when the mixer refuses, the source reads as not playing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True from Play until the clip ends (never for a loop) or Stop; false while paused.
    bool isPlaying() const { return voice_.playing(); }
    bool isPaused() const { return voice_.paused(); }
    float time() const { return voice_.time(); }
    // Mixer channel of the playing sound, or -1 (diagnostics).
    int channel() const { return voice_.channel(); }

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    float effectiveVolume() const { return mute_ ? 0.f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    Voice voice_;
};

}  // namespace engine
