#pragma once
// A decoded sound held in the device's output format, shared by every source that plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // WAV or OGG. `path` is a resource path without extension ("Audio/button", looked up as .wav
    // then .ogg under the resource root) or a file path. Clips are shared by path while in use.
    // A missing or unreadable file logs an error naming the path and returns nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A generated mono clip (16-bit samples at sampleRate), e.g. tones in tests.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<std::int16_t>& samples,
                                                  int sampleRate);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return length_; }
    // Null when the clip was loaded without an audio device (silent mode).
    Mix_Chunk* chunk() const { return chunk_; }

private:
    AudioClip(std::string name, float length, Mix_Chunk* chunk);
    std::string name_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
