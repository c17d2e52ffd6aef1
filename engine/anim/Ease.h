#pragma once
// Easing functions of normalized time (0..1 in, 0 at the start and 1 at the end out;
// the Back and Elastic families overshoot in between).
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic,
    InBounce, OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace engine
