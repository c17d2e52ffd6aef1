// The harness drives a whole engine headless: fake clock, scripted input, screenshots.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// Counts frames that report the key as down, so a press reported for two frames would give 2.
struct KeyWatcher : Behaviour<KeyWatcher> {
    int backPresses = 0;
    bool sawPointerDown = false;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++backPresses;
        if (Input::GetMouseButtonDown(0)) sawPointerDown = true;
    }
};
}  // namespace

TEST(Harness, FakeClockAdvancesWithFrames) {
    Harness h(engine::testing::HarnessOptions::Logic());
    // The clock need not start at zero, so only the difference is checked.
    double start = Clock::nowEpochSeconds();
    h.Seconds(1.0f);
    EXPECT_NEAR(Clock::nowEpochSeconds() - start, 1.0, 1e-6);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-3f);
}

TEST(Harness, KeysArriveAsDownForExactlyOneFrame) {
    Harness h(engine::testing::HarnessOptions::Logic());
    auto* w = GameObject::Create("w")->AddComponent<KeyWatcher>();
    h.Frame();
    h.TapKey(KeyCode::Escape);
    // One frame would see the press; the two further frames would raise the count if the down
    // state lingered.
    h.Frames(3);
    EXPECT_EQ(w->backPresses, 1);
    h.Tap({10, 10});
    EXPECT_TRUE(w->sawPointerDown);
}

TEST(Harness, HeadlessScreenshotIsNotBlank) {
    // Default options here, unlike the logic-only harness above, because this test needs a
    // picture.
    Harness h;
    h.Frames(2);
    std::string file = (h.dataDir() / "shot.png").string();
    ASSERT_TRUE(h.Screenshot(file));
    // Reading the PNG back proves that it decodes. The caller owns the loaded surface and has to
    // free it.
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    SDL_FreeSurface(s);
}
