#pragma once
// The one audio output: SDL audio plus the mixer (44100 Hz, stereo, 16-bit), opened once on first
// use. When no device can be opened the engine runs silently: sounds still "play" for their clip
// length, so game logic that waits for a sound behaves the same. All calls are main-thread only.
#include <cstdint>

struct Mix_Chunk;

namespace engine {

class AudioDevice {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 128;
    // Reserved for Music; one-shot sources never take it.
    static constexpr int kMusicChannel = 0;

    // Opens the device if it is not open yet. False means silent mode (one warning is logged);
    // a failed open is not retried until Close().
    static bool Open();
    // Halts every channel and closes the device. Playing voices read as stopped afterwards.
    static void Close();
    static bool IsOpen();

    // Master volume 0..1 and mute over every source and the music, applied live.
    static void SetMasterVolume(float volume);
    static float masterVolume();
    static void SetMasterMute(bool mute);
    static bool masterMute();

    // While the app is minimised or in the background every sounding channel (music included) is
    // held; on return exactly those resume, so a sound its owner paused stays paused.
    static void SetAppPaused(bool paused);
    static bool appPaused();

    // Channels allocated now, and how many of them are sounding (paused counts as sounding).
    static int channelCount();
    static int busyChannels();

    // --- channel bookkeeping behind Voice ---
    // Starts chunk on `channel` (or any free one when -1), growing the channel pool when all are busy.
    // Returns the channel, or -1 (error logged). `endMark` must be passed back to ChannelEnded.
    static int StartChannel(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t owner, int channel,
                            std::uint32_t& endMark);
    // True once the sound started under (owner, endMark) finished, was halted or lost its channel.
    static bool ChannelEnded(int channel, std::uint64_t owner, std::uint32_t endMark);
    // The calls below do nothing unless `owner` still holds the channel.
    static void HaltChannel(int channel, std::uint64_t owner);
    static void PauseChannel(int channel, std::uint64_t owner);
    static void ResumeChannel(int channel, std::uint64_t owner);
    static void SetChannelVolume(int channel, std::uint64_t owner, float volume);
    // Output format actually granted by the device (valid while open).
    static int frequency();
    static int outputChannels();
    static int bytesPerSample();
};

}  // namespace engine
