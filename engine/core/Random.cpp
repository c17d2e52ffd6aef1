#include "engine/core/Random.h"

namespace engine {

void Random::InitState(int32_t seed) {
    // Spread the seed over the state with the classic linear recurrence so that
    // nearby seeds give unrelated sequences.
    uint32_t x = static_cast<uint32_t>(seed);
    for (int i = 0; i < 4; ++i) {
        x = 1812433253u * (x ^ (x >> 30)) + static_cast<uint32_t>(i + 1);
        s_[i] = x;
    }
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
    uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t v;
    do v = NextU32();
    while (v >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float Random::Value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

Random& Random::Global() {
    static Random g(0);
    return g;
}

}  // namespace engine
