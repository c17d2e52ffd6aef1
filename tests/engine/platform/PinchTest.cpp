// The pinch reader over the touch list: start, distances now and a frame ago, midpoint, a pair
// that changes, the end, and fingers that start on one point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Pinch.h"

using namespace engine;

namespace {
// One frame of the script: feed supplies the touches, and the other fields are what the reader
// must report after its update. The reader carries state between steps, so their order matters.
struct Step {
    std::string what;
    std::function<void()> feed;
    bool active, began, ended;
    float distance, previous, ratio;
    Vec2 midpoint;
};
}  // namespace

TEST(Pinch, ReadsTwoFingersFrameByFrame) {
    Input::Reset();
    PinchReader reader;
    // The ratio is measured against the distance at which the current pair began: 150 / 100 = 1.5.
    // When finger 7 lifts, 8 at (250, 0) and 9 at (0, 400) form a new pair 471.699 apart, so began
    // is set again and the ratio returns to 1.
    const std::vector<Step> steps{
        {"one finger is no pinch", [] { Input::TouchDown(7, {0, 0}); }, false, false, false, 0, 0, 1, {}},
        {"a second finger starts it", [] { Input::TouchDown(8, {100, 0}); }, true, true, false, 100, 100, 1, {50, 0}},
        {"spreading", [] { Input::TouchMove(8, {150, 0}); }, true, false, false, 150, 100, 1.5f, {75, 0}},
        {"both move in one frame", [] {
             // Previous distance is the last frame's 150, not the 200 that exists between these
             // two moves.
             Input::TouchMove(7, {-50, 0});
             Input::TouchMove(8, {250, 0});
         }, true, false, false, 300, 150, 3, {100, 0}},
        {"a third finger changes nothing", [] { Input::TouchDown(9, {0, 400}); }, true, false, false, 300, 300, 3, {100, 0}},
        {"losing a finger of the pair starts over", [] { Input::TouchUp(7, {-50, 0}); }, true, true, false, 471.699f, 471.699f, 1,
         {125, 200}},
        {"down to one finger ends it", [] { Input::TouchUp(9, {0, 400}); }, false, false, true, 471.699f, 471.699f, 1, {125, 200}},
        {"nothing after the end", [] {}, false, false, false, 471.699f, 471.699f, 1, {125, 200}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Input::NewFrame();
        s.feed();
        const PinchState& p = reader.Update();
        EXPECT_EQ(p.active, s.active);
        EXPECT_EQ(p.began, s.began);
        EXPECT_EQ(p.ended, s.ended);
        // Before the first pinch there are no figures to compare. After an end the last ones
        // remain and are still checked.
        if (!s.active && !s.ended && s.distance == 0) continue;
        EXPECT_NEAR(p.distance, s.distance, 1e-3f);
        EXPECT_NEAR(p.previousDistance, s.previous, 1e-3f);
        EXPECT_NEAR(p.ratio(), s.ratio, 1e-4f);
        EXPECT_NEAR(p.midpoint.x, s.midpoint.x, 1e-3f);
        EXPECT_NEAR(p.midpoint.y, s.midpoint.y, 1e-3f);
    }
    Input::Reset();
}

TEST(Pinch, FingersStartingOnOnePointNeverGiveNaN) {
    Input::Reset();
    PinchReader reader;
    Input::NewFrame();
    Input::TouchDown(1, {300, 300});
    Input::TouchDown(2, {300, 300});
    // p refers to the reader's own state, so the second update is seen through it.
    const PinchState& p = reader.Update();
    EXPECT_TRUE(p.began);
    EXPECT_EQ(p.distance, 0);
    EXPECT_EQ(p.ratio(), 1);
    Input::NewFrame();
    Input::TouchMove(2, {400, 300});
    reader.Update();
    EXPECT_TRUE(std::isfinite(p.ratio()));
    // The starting distance is 0, so 100 / 0 must be avoided and the ratio stays 1, while the
    // delta is still 100 - 0 = 100.
    EXPECT_EQ(p.ratio(), 1);
    EXPECT_NEAR(p.distanceDelta(), 100, 1e-3f);
    Input::Reset();
}
