#pragma once
// The one background-music voice, on its own reserved mixer channel so one-shots never steal it.
// Loops repeat the decoded clip sample-exactly, without a gap. Main-thread only.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class Music {
public:
    // Starts clip from the beginning (replacing whatever music plays). A null clip stops the music.
    static void Play(std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = true);
    static void Stop();
    // Clamped to 0..1; cheap when unchanged, so it may be called every frame (fades).
    static void SetVolume(float volume);
    static float volume();
    static bool isPlaying();
    static float time();
    // The clip last given to Play (kept after it ends or stops).
    static const std::shared_ptr<AudioClip>& clip();
};

}  // namespace engine
