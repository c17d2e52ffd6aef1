/*
 * Forwards the static calls to one Voice held in a function-local static, next to the volume last
 * asked for, so that volume reads back even while nothing plays.
 */
#include "engine/audio/Music.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Voice.h"

namespace engine {
namespace {
struct MusicState {
    // Touching the device first makes its state outlive this one at exit.
    MusicState() { AudioDevice::IsOpen(); }
    Voice voice;
    float volume = 1;
};
MusicState& M() {
    static MusicState m;
    return m;
}
// std::clamp hands a NaN straight back because its comparisons all fail, so NaN is turned into
// silence first.
float clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

void Music::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    MusicState& m = M();
    m.volume = clamp01(volume);
    if (!clip) {
        m.voice.Stop();
        return;
    }
    m.voice.Start(std::move(clip), loop, m.volume, AudioDevice::kMusicChannel);
}

void Music::Stop() { M().voice.Stop(); }

void Music::SetVolume(float volume) {
    MusicState& m = M();
    const float v = clamp01(volume);
    // m.volume already matches what the voice was last given, so an unchanged value can skip the
    // device call.
    if (v == m.volume) return;
    m.volume = v;
    m.voice.SetVolume(v);
}

float Music::volume() { return M().volume; }
bool Music::isPlaying() { return M().voice.playing(); }
float Music::time() { return M().voice.time(); }
const std::shared_ptr<AudioClip>& Music::clip() { return M().voice.clip(); }

}  // namespace engine
