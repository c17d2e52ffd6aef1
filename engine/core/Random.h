#pragma once
// The one random generator of the app: xorshift128, seedable from a signed
// 32-bit int, with our own range mapping (no standard-library distributions).
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(int32_t seed = 0) { InitState(seed); }
    void InitState(int32_t seed);
    uint32_t NextU32();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Real in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]

    // Swaps entry i, from the first on, with an entry drawn in [i, length).
    template <class T>
    void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) std::swap(list[i], list[Range(i, n)]);
    }

    // The shared generator that game code draws from.
    static Random& Global();

private:
    uint32_t s_[4];
};

}  // namespace engine
