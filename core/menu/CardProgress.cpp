/*
 * Turns a score sum and its total into the step, bar fill, target and score text of a category
 * card.
 */
#include "core/menu/CardProgress.h"

#include <algorithm>
#include <cmath>

namespace mentis::menu {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

long long RoundHalfToEven(float value) {
    const double v = value;
    const double floor = std::floor(v);
    const double diff = v - floor;
    double r = diff < 0.5 ? floor : diff > 0.5 ? floor + 1 : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return static_cast<long long>(r);
}

// With total 2400 and sum 1188 the edges are about 792 and 1584, so step two is half full and the
// text reads 1188/1584.
CardProgress ComputeCardProgress(int sum, int total) {
    const float s = static_cast<float>(sum);
    const float t1 = static_cast<float>(total) * 0.33f;
    const float t2 = static_cast<float>(total) * 0.66f;
    const int lastStart = total - 1;
    const float last = static_cast<float>(lastStart);

    CardProgress p;
    if (s < t1) {
        p.stepCode = "nivel_1";
        p.fill = t1 == 0 ? 0 : Clamp01(s / t1);
        p.target = t1;
        p.hideBar = sum == 0;
    } else if (s < t2) {
        p.stepCode = "nivel_2";
        p.fill = t1 == t2 ? 0 : Clamp01((s - t1) / (t2 - t1));
        p.target = t2;
    } else if (sum < lastStart) {
        p.stepCode = "nivel_3";
        p.fill = t2 == last ? 0 : Clamp01((s - t2) / (last - t2));
        p.target = static_cast<float>(total);
    } else {
        // Reached from total - 1 on: 2399 of 2400 already fills the bar, though the text still
        // reads 2399/2400. A total of 0 with sum 0 also ends here.
        p.stepCode = "nivel_4";
        p.fill = 1;
        p.target = static_cast<float>(total);
    }
    p.scoreText = std::to_string(sum) + "/" + std::to_string(RoundHalfToEven(p.target));
    return p;
}

}  // namespace mentis::menu
