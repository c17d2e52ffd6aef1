#pragma once
// Sounds from recipes: note events played by small synth voices (oscillators, FM, partials, filters,
// envelopes), optional chord-progression arranging, echo and reverb, all in double precision.
#include "Recipe.h"

#include <cstdint>
#include <vector>

namespace forge {

constexpr int kSampleRate = 44100;

struct SoundResult {
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;
};

// Reads and renders one sound entry. `instruments` is the file's "instruments" object (may be null).
// `seed` makes noise and generated melodies differ between entries yet repeat between runs.
SoundResult renderSound(const Node& entry, const json& instruments, std::uint64_t seed);

// Small deterministic generator, independent of the standard library's distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();  // [0, 1)

private:
    std::uint64_t state_;
};

std::uint64_t hashSeed(const std::string& text);

// "A4" = 440 Hz; accepts sharps and flats ("C#5", "Bb3"). Throws std::invalid_argument.
double noteFrequency(const std::string& note);

}  // namespace forge
