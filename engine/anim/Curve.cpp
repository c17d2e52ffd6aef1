/*
 * Stores keys in time order and evaluates them by binary search. Construction sorts and insertion
 * keeps the order, which evaluation depends on to find the two keys around a time.
 */
#include "engine/anim/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::initializer_list<Key> keys) : Curve(std::vector<Key>(keys)) {}

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given. Two keys at time 1 with values
    // 0 and 5, between other keys, make a jump: the curve approaches 0 and reads 5 from time 1 on.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::Constant(float value) { return Curve({Key{0, value, Interp::Constant}}); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    return Curve({Key{t0, v0, Interp::Linear}, Key{t1, v1, Interp::Linear}});
}

Curve Curve::Smooth(float t0, float v0, float t1, float v1) {
    return Curve({Key{t0, v0, Interp::Smooth}, Key{t1, v1, Interp::Smooth}});
}

Curve& Curve::add(Key key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys_.insert(at, key);
    return *this;
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment starts at the key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    // The two end checks above guarantee a key on both sides, so neither next nor next - 1 leaves
    // the vector.
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float u = (time - a.time) / span;
    // The earlier key decides the shape; the interpolation set on the last key is therefore not
    // used.
    switch (a.interp) {
        case Interp::Constant:
            return a.value;
        case Interp::Linear:
            return a.value + (b.value - a.value) * u;
        case Interp::Smooth: {
            // With u = 0.25, s is 0.0625 * 2.5 = 0.15625, so a segment from 0 to 10 reads about
            // 1.56.
            float s = u * u * (3 - 2 * u);
            return a.value + (b.value - a.value) * s;
        }
        case Interp::Hermite: {
            float u2 = u * u, u3 = u2 * u;
            float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
            // Tangents are slopes per second while u runs from 0 to 1, so they are scaled by the
            // span: a slope of 3 over 2 seconds counts as 6.
            return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
        }
    }
    return a.value;
}

}  // namespace engine
