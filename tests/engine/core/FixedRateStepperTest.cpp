// Steps of 1/60 s of game time, whatever the display rate.
#include <gtest/gtest.h>

#include "engine/core/FixedRateStepper.h"

using namespace engine;

TEST(FixedRateStepper, GivesSixtyStepsPerSecondAtAnyDisplayRate) {
    for (int hz : {24, 30, 50, 60, 75, 90, 120, 144, 240}) {
        FixedRateStepper s;
        int steps = 0, most = 0;
        for (int f = 0; f < hz * 10; ++f) {
            int n = s.Advance(1.f / hz);
            steps += n;
            most = std::max(most, n);
        }
        // One step of leeway, because 1/hz is not exact in float and the last step may fall just
        // past the end.
        EXPECT_NEAR(steps, 600, 1) << hz << " Hz";
        // This is 60 / hz rounded up: 3 steps at 24 Hz, 1 at 144 Hz.
        EXPECT_LE(most, (60 + hz - 1) / hz) << hz << " Hz";  // never bunched beyond the rate's share
    }
}

TEST(FixedRateStepper, ExactlyOneStepPerFrameAtSixtyHertz) {
    FixedRateStepper s;
    for (int f = 0; f < 1000; ++f) ASSERT_EQ(s.Advance(1.f / 60.f), 1) << "frame " << f;
}

TEST(FixedRateStepper, FrozenOrBackwardTimeGivesNoSteps) {
    FixedRateStepper s;
    EXPECT_EQ(s.Advance(0), 0);
    EXPECT_EQ(s.Advance(-1), 0);
    EXPECT_EQ(s.Advance(0.01f), 0);
    // 0.01 s is 0.6 of a step. The negative time before it left no debt, or this would be lower.
    // Another 0.01 s makes 1.2, so one step comes out.
    EXPECT_NEAR(s.fraction(), 0.6f, 1e-3f);
    EXPECT_EQ(s.Advance(0.01f), 1);  // the carried part counts
    s.Reset();
    EXPECT_EQ(s.fraction(), 0);
}
