#pragma once
// A float value over time, given by keys. The interpolation of a key describes the
// segment that starts at it, so one curve can mix held, straight and eased stretches.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

enum class Interp : uint8_t {
    Constant,  // hold the key's value until the next key
    Linear,
    Smooth,    // ease in and out (flat at both keys)
    Hermite,   // cubic with the keys' tangents
};

struct Key {
    float time = 0;
    float value = 0;
    Interp interp = Interp::Linear;
    float inTangent = 0;   // slope (value per second) arriving at the key, Hermite only
    float outTangent = 0;  // slope leaving the key, Hermite only
};

class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<Key> keys);
    explicit Curve(std::vector<Key> keys);

    static Curve Constant(float value);
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Smooth(float t0, float v0, float t1, float v1);

    // Adds a key, keeping keys in time order (a key at an existing time goes after it).
    Curve& add(Key key);
    Curve& add(float time, float value, Interp interp = Interp::Linear) { return add(Key{time, value, interp}); }

    // Before the first key the first value holds, after the last the last value.
    float Evaluate(float time) const;

    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }
    float startTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
