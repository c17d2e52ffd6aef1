/*
 * Runs a play clock through tables of calls with explicit times, so no real time passes. The play
 * time is the sum of the banked stretches plus, while the clock runs, the time since the current
 * stretch began. Pause banks the stretch and Resume opens a new one, and both answer whether they
 * changed anything.
 */
#include "games/common/PlayClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mentis::games {
namespace {

// One call on the clock at a time, and the play time read right after it.
struct Step {
    enum Op { Start, Pause, Resume, Reset, Read } op;
    float now;
    float elapsed;
    // Compared for the other calls too, where the loop's own default of true matches it.
    bool changed = true;  // what Pause and Resume answer
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

TEST(PlayClockTest, BanksEachStretchOnce) {
    // In the resume case 3 is banked at the pause, the gap up to 10 is ignored, and 12 - 10 adds
    // 2, giving 5. A time before the stretch began counts as 0, not as negative: resumed at 5 and
    // read at 4, the clock shows the banked 2, not 1.
    const std::vector<Case> cases = {
        {"runs from its start", {{Step::Start, 10, 0}, {Step::Read, 12.5f, 2.5f}}},
        {"a pause stops the time", {{Step::Start, 0, 0}, {Step::Pause, 3, 3}, {Step::Read, 9, 3}}},
        {"a second pause banks nothing", {{Step::Start, 0, 0}, {Step::Pause, 3, 3}, {Step::Pause, 5, 3, false}}},
        {"a resume adds the next stretch",
         {{Step::Start, 0, 0}, {Step::Pause, 3, 3}, {Step::Resume, 10, 3}, {Step::Read, 12, 5}}},
        {"a resume while running keeps the stretch",
         {{Step::Start, 0, 0}, {Step::Resume, 4, 4, false}, {Step::Read, 6, 6}}},
        {"a resume of a reset clock counts from zero", {{Step::Reset, 5, 0}, {Step::Resume, 7, 0}, {Step::Read, 8, 1}}},
        {"a start drops what was banked", {{Step::Start, 0, 0}, {Step::Pause, 4, 4}, {Step::Start, 6, 0}, {Step::Read, 7, 1}}},
        {"a reset clock stands", {{Step::Start, 0, 0}, {Step::Reset, 3, 0}, {Step::Read, 9, 0}}},
        {"a clock read before its start shows what was banked",
         {{Step::Start, 0, 0}, {Step::Pause, 2, 2}, {Step::Resume, 5, 2}, {Step::Read, 4, 2}}},
        {"a pause before the start banks nothing", {{Step::Start, 5, 0}, {Step::Pause, 4, 0}, {Step::Read, 9, 0}}},
    };
    for (const Case& c : cases) {
        PlayClock clock;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            bool changed = true;
            switch (s.op) {
                case Step::Start: clock.Start(s.now); break;
                case Step::Pause: changed = clock.Pause(s.now); break;
                case Step::Resume: changed = clock.Resume(s.now); break;
                case Step::Reset: clock.Reset(); break;
                // Makes no call; the check of Elapsed below is the reading.
                case Step::Read: break;
            }
            EXPECT_EQ(changed, s.changed) << c.name << ", step " << i;
            EXPECT_FLOAT_EQ(clock.Elapsed(s.now), s.elapsed) << c.name << ", step " << i;
        }
    }
}

}  // namespace
}  // namespace mentis::games
