/*
 * Turns sound files or generated samples into clips, which hold a mixer chunk when a device can be
 * opened and only a length when not. Load first looks in a cache keyed by the requested path, then
 * resolves the path to a file and either decodes it through the mixer or just measures it.
 * FromSamples skips the cache and wraps its samples in an in-memory WAV. Both ask
 * AudioDevice::Open before choosing, so the first clip may be what opens the device.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Weak entries share a clip without keeping it alive. An expired entry stays until a later Load of
// that path overwrites it, and two spellings of one file give two clips.
std::map<std::string, std::weak_ptr<AudioClip>>& cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> c;
    return c;
}

// The resource root wins over the file system at large, and the extension search over the exact
// name. The error_code overload turns a file system error into a plain miss instead of an
// exception.
std::optional<fs::path> resolve(const std::string& path) {
    std::error_code ec;
    if (Resources::IsSafePath(path)) {
        if (auto f = Resources::FindFile(path, {".wav", ".ogg"})) return f;
        fs::path direct = Resources::root() / path;
        if (fs::is_regular_file(direct, ec)) return direct;
    }
    fs::path p(path);
    if (fs::is_regular_file(p, ec)) return p;
    return std::nullopt;
}

float chunkSeconds(const Mix_Chunk* chunk) {
    // Bytes per second of output: 44100 * 2 * 2 = 176400, so a chunk of 88200 bytes lasts 0.5 s.
    // The mixer has already converted the chunk, hence the device's format and not the file's.
    const double frame = double(AudioDevice::frequency()) * AudioDevice::outputChannels() * AudioDevice::bytesPerSample();
    return frame > 0 ? static_cast<float>(chunk->alen / frame) : 0.f;
}

// The top byte is cast first because shifting it as an int could reach the sign bit.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// Without a device the mixer cannot decode, so silent mode only measures the clip. For OGG the
// last page's granule position is the sample count; the rate is in the identification header.
std::optional<float> oggSeconds(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 41 || std::memcmp(b + 28, "\x01vorbis", 7) != 0) return std::nullopt;
    const std::uint32_t rate = le32(b + 40);
    const size_t last = bytes.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > n) return std::nullopt;
    // The 64-bit count sits at offset 6 of the page header, low half first. 88200 samples at a
    // rate of 44100 give 2 s.
    const std::uint64_t granule = le32(b + last + 6) | std::uint64_t(le32(b + last + 10)) << 32;
    return static_cast<float>(double(granule) / rate);
}

std::optional<float> measureSilently(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.compare(0, 4, "OggS") == 0) {
        if (auto s = oggSeconds(bytes)) return s;
        why = "not a readable Ogg Vorbis file";
        return std::nullopt;
    }
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &data, &len)) {
        why = SDL_GetError();
        return std::nullopt;
    }
    // Only the byte length is needed, so the samples are released at once.
    SDL_FreeWAV(data);
    const double frame = double(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    return frame > 0 ? static_cast<float>(len / frame) : 0.f;
}

void put16(std::string& s, std::uint16_t v) { s.append({char(v & 0xff), char(v >> 8)}); }
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

}  // namespace

AudioClip::AudioClip(std::string name, float length, Mix_Chunk* chunk)
    : name_(std::move(name)), length_(length), chunk_(chunk) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    if (auto it = cache().find(path); it != cache().end())
        if (auto hit = it->second.lock()) return hit;
    const auto file = resolve(path);
    if (!file) {
        Log::error("Audio: cannot load clip \"" + path + "\": no such file (tried " + path + ".wav, " + path +
                   ".ogg under " + Resources::root().string() + ", and the path itself)");
        return nullptr;
    }
    const std::string name = file->stem().string();
    std::shared_ptr<AudioClip> clip;
    if (AudioDevice::Open()) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file->string().c_str(), "rb"), 1);
        if (!chunk) {
            Log::error("Audio: cannot load clip \"" + path + "\" (" + file->string() + "): " + Mix_GetError());
            return nullptr;
        }
        clip.reset(new AudioClip(name, chunkSeconds(chunk), chunk));
    } else {
        std::string why;
        auto seconds = measureSilently(*file, why);
        if (!seconds) {
            Log::error("Audio: cannot load clip \"" + path + "\" (" + file->string() + "): " + why);
            return nullptr;
        }
        clip.reset(new AudioClip(name, *seconds, nullptr));
    }
    // Reached only on success, so a path that failed is tried again on the next call.
    cache()[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<std::int16_t>& samples,
                                                  int sampleRate) {
    if (sampleRate <= 0 || samples.empty()) {
        Log::error("Audio: cannot make clip \"" + name + "\": needs samples and a positive sample rate");
        return nullptr;
    }
    const float seconds = static_cast<float>(double(samples.size()) / sampleRate);
    if (!AudioDevice::Open()) return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), seconds, nullptr));
    // Wrapped as a WAV so the mixer converts it to the device format like any loaded file.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    // Size of what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. 100 samples add 200, giving 236.
    put32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, static_cast<std::uint32_t>(sampleRate));
    put32(wav, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, dataBytes);
    for (std::int16_t v : samples) put16(wav, static_cast<std::uint16_t>(v));
    // The mixer decodes into memory of its own, so wav may go out of scope afterwards.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::error("Audio: cannot make clip \"" + name + "\": " + Mix_GetError());
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), seconds, chunk));
}

}  // namespace engine
