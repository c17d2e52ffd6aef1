/*
 * Plays one clip through one voice: the setters keep a sounding voice in step with the source's
 * fields, and enabling the source can start it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// voice_ is left out, so a copied source does not take over the sound the original is playing.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      volume_(other.volume_),
      mute_(other.mute_),
      loop_(other.loop_) {}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves the sound running.
    if (clip == clip_) return;
    voice_.Stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // NaN is caught first because clamp would pass it through.
    const float v = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    if (v == volume_) return;
    volume_ = v;
    voice_.SetVolume(effectiveVolume());
}

void AudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    voice_.SetVolume(effectiveVolume());
}

void AudioSource::Play() {
    if (!clip_) {
        voice_.Stop();
        Log::warning("Audio: source on \"" + (gameObject() ? gameObject()->path() : std::string("?")) +
                     "\" was asked to play with no clip");
        return;
    }
    voice_.Start(clip_, loop_, effectiveVolume());
}

void AudioSource::Stop() { voice_.Stop(); }
void AudioSource::Pause() { voice_.Pause(); }
void AudioSource::UnPause() { voice_.Resume(); }

void AudioSource::OnEnable() {
    // The clip check keeps Play's warning away from sources that have no clip yet.
    if (playOnAwake && clip_) Play();
}

}  // namespace engine
