/*
 * Owns the single mixer output and lends its channels to sounds. A caller starts a chunk under a
 * non-zero owner number and gets back a channel and an end mark; later calls pass the owner again
 * and are ignored if another owner has taken the channel. The mixer's callback counts ends per
 * channel, and ChannelEnded compares that count with the mark. The volume an owner asked for is
 * stored apart from master volume and mute, so a change to either can be applied to sounds already
 * playing.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Written by the mixer thread (channel-finished callback); read on the main thread. Counting ends
// rather than flagging them makes a stale end of an earlier sound on the same channel harmless.
std::array<std::atomic<std::uint32_t>, AudioDevice::kMaxChannels> g_ends{};

// A halt reaches this callback as well as a natural end, so both are counted.
void onChannelFinished(int channel) {
    if (channel >= 0 && channel < AudioDevice::kMaxChannels)
        g_ends[channel].fetch_add(1, std::memory_order_release);
}

struct ChannelSlot {
    // 0 means nobody. The owner stays after its sound has run out, until the channel is reused or
    // halted or the device closes.
    std::uint64_t owner = 0;
    float volume = 1;  // the owner's volume before master volume and mute
};

struct DeviceState {
    bool open = false;
    bool failed = false;
    int channels = 0;
    int frequency = AudioDevice::kFrequency;
    int outputChannels = 2;
    int bytesPerSample = 2;
    float master = 1;
    bool mute = false;
    std::array<ChannelSlot, AudioDevice::kMaxChannels> slots{};
    bool appPaused = false;
    std::array<bool, AudioDevice::kMaxChannels> heldForApp{};

    ~DeviceState() {
        if (open) AudioDevice::Close();
    }
};

DeviceState& S() {
    static DeviceState s;
    return s;
}

// Maps to the mixer's scale of 0 to 128: volume 0.5 under master 0.5 gives 32.
int mixVolume(float volume) {
    const DeviceState& s = S();
    if (s.mute) return 0;
    return static_cast<int>(std::lround(std::clamp(volume * s.master, 0.f, 1.f) * MIX_MAX_VOLUME));
}

bool owns(int channel, std::uint64_t owner) {
    const DeviceState& s = S();
    return s.open && owner != 0 && channel >= 0 && channel < s.channels && s.slots[channel].owner == owner;
}

// A paused channel still counts as playing, so it is not handed out. When all are taken the pool
// doubles, 32 to 64 to 128, and the first new channel, such as 32, is returned; at the limit the
// result is -1.
int findFreeChannel() {
    DeviceState& s = S();
    for (int ch = AudioDevice::kMusicChannel + 1; ch < s.channels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (s.channels >= AudioDevice::kMaxChannels) return -1;
    const int first = s.channels;
    s.channels = Mix_AllocateChannels(std::min(s.channels * 2, AudioDevice::kMaxChannels));
    return first < s.channels ? first : -1;
}

}  // namespace

bool AudioDevice::Open() {
    DeviceState& s = S();
    if (s.open) return true;
    if (s.failed) return false;
    auto fail = [&](const std::string& why) {
        s.failed = true;
        Log::warning("Audio: no audio device (" + why + "); sounds will be silent");
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    Mix_Init(MIX_INIT_OGG);  // chunks decode OGG without it; music streams would need it
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        // Copied before the clean-up calls, which could overwrite the error text.
        std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    Uint16 format = AUDIO_S16SYS;
    // The device may grant another format than the one asked for, and clip lengths are computed
    // from these values.
    Mix_QuerySpec(&s.frequency, &format, &s.outputChannels);
    s.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    s.channels = Mix_AllocateChannels(kInitialChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
    Mix_ChannelFinished(&onChannelFinished);
    s.slots.fill({});
    s.open = true;
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.failed = false;
    s.channels = 0;
    // With the owners gone, ChannelEnded is true for sounds from before, even after a new Open.
    s.slots.fill({});
}

bool AudioDevice::IsOpen() { return S().open; }

void AudioDevice::SetMasterVolume(float volume) {
    float v = std::clamp(volume, 0.f, 1.f);
    // clamp passes NaN through, and a NaN master would never equal itself in the check below.
    if (std::isnan(volume)) v = 0;
    if (S().master == v) return;
    S().master = v;
    DeviceState& s = S();
    if (!s.open) return;
    for (int ch = 0; ch < s.channels; ++ch) Mix_Volume(ch, mixVolume(s.slots[ch].volume));
}

float AudioDevice::masterVolume() { return S().master; }

void AudioDevice::SetMasterMute(bool mute) {
    DeviceState& s = S();
    if (s.mute == mute) return;
    s.mute = mute;
    if (!s.open) return;
    for (int ch = 0; ch < s.channels; ++ch) Mix_Volume(ch, mixVolume(s.slots[ch].volume));
}

bool AudioDevice::masterMute() { return S().mute; }

int AudioDevice::channelCount() { return S().channels; }

int AudioDevice::busyChannels() { return S().open ? Mix_Playing(-1) : 0; }

int AudioDevice::StartChannel(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t owner, int channel,
                              std::uint32_t& endMark) {
    DeviceState& s = S();
    if (!s.open || !chunk || owner == 0) return -1;
    if (channel < 0) {
        channel = findFreeChannel();
        if (channel < 0) {
            Log::error("Audio: all " + std::to_string(kMaxChannels) + " channels are busy; sound not played");
            return -1;
        }
    } else if (channel >= s.channels) {
        return -1;
    } else if (Mix_Playing(channel)) {
        Mix_HaltChannel(channel);  // its end is counted now, before the mark is taken
    }
    // Taking the slot over makes a previous owner's ChannelEnded true and turns its later calls
    // into no-ops.
    s.slots[channel] = {owner, volume};
    Mix_Volume(channel, mixVolume(volume));
    // Read before playback starts. A very short sound could finish before a later read, whose mark
    // would then include that end, and the sound would never count as ended. With a mark of 5, the
    // end makes the count 6 and the two differ.
    endMark = g_ends[channel].load(std::memory_order_acquire);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::error(std::string("Audio: could not play a sound: ") + Mix_GetError());
        s.slots[channel] = {};
        return -1;
    }
    return channel;
}

bool AudioDevice::ChannelEnded(int channel, std::uint64_t owner, std::uint32_t endMark) {
    return !owns(channel, owner) || g_ends[channel].load(std::memory_order_acquire) != endMark;
}

void AudioDevice::HaltChannel(int channel, std::uint64_t owner) {
    if (!owns(channel, owner)) return;
    S().slots[channel] = {};
    Mix_HaltChannel(channel);
}

namespace {
void pauseMixChannel(int channel) {
    Mix_Pause(channel);
    // The mixer stores the pause moment in SDL ticks, and a tick of 0 (the first millisecond after
    // SDL starts) reads as "not paused".
    if (!Mix_Paused(channel)) {
        SDL_Delay(1);
        Mix_Pause(channel);
    }
}
}  // namespace

void AudioDevice::PauseChannel(int channel, std::uint64_t owner) {
    if (!owns(channel, owner)) return;
    pauseMixChannel(channel);
    S().heldForApp[channel] = false;  // its owner's pause now; the app's return must not undo it
}

void AudioDevice::SetAppPaused(bool paused) {
    DeviceState& s = S();
    // A repeated call must stop here: a second pause would find the channels already paused and
    // clear their held flags, and nothing would resume on return.
    if (paused == s.appPaused) return;
    s.appPaused = paused;
    if (!s.open) return;
    for (int ch = 0; ch < s.channels; ++ch) {
        if (paused) {
            // With channel 3 sounding and channel 4 paused by its owner, the flags become true and
            // false, so only 3 resumes.
            s.heldForApp[ch] = Mix_Playing(ch) && !Mix_Paused(ch);
            if (s.heldForApp[ch]) pauseMixChannel(ch);
        } else if (s.heldForApp[ch]) {
            s.heldForApp[ch] = false;
            Mix_Resume(ch);
        }
    }
}

bool AudioDevice::appPaused() { return S().appPaused; }

void AudioDevice::ResumeChannel(int channel, std::uint64_t owner) {
    if (!owns(channel, owner)) return;
    // Resumed by its owner while the app is away: it sounds again with the app's return.
    if (S().appPaused) S().heldForApp[channel] = true;
    else Mix_Resume(channel);
}

void AudioDevice::SetChannelVolume(int channel, std::uint64_t owner, float volume) {
    if (!owns(channel, owner)) return;
    S().slots[channel].volume = volume;
    Mix_Volume(channel, mixVolume(volume));
}

// Before the first Open these return the defaults, and after Close the values last granted.
int AudioDevice::frequency() { return S().frequency; }
int AudioDevice::outputChannels() { return S().outputChannels; }
int AudioDevice::bytesPerSample() { return S().bytesPerSample; }

}  // namespace engine
