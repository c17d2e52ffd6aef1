// The window loop on a fake clock: a still scene sleeps in the event wait, input ends the wait
// at once, and routines and delayed calls run on time through the sleep.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Time passes only in waits (and in frames, by a fixed cost); events are queued at set times.
struct FakePlatform : LoopPlatform {
    // Both are seconds of fake time. The frame callback adds frameCost to t, so a frame costs 2 ms
    // and leaves most of a 1/60 s slot for waiting.
    double t = 0, frameCost = 0.002;
    std::vector<double> events;  // times at which an event arrives, ascending
    std::vector<double> waits;
    double now() override { return t; }
    void waitForEvent(double seconds) override {
        waits.push_back(seconds);
        // The list is ascending, so the first match is the earliest event in the wait. Past events
        // are skipped by e >= t and can stay in the list. With t = 1.2, a wait of 0.5 and an event
        // at 1.37, t stops at 1.37 instead of 1.7.
        for (double e : events)
            if (e >= t && e < t + seconds) {
                t = e;
                return;
            }
        t += seconds;
    }
};

struct Timed : Behaviour<Timed> {
    // -1 marks a call that has not run, which fails the lower time bounds in the test.
    double routineRanAt = -1, invokeRanAt = -1;
    Routine After(float s) {
        co_await wait(s);
        routineRanAt = Time::timeAsDouble();
    }
    bool HandleMessage(std::string_view name, const MessageArg&) override {
        if (name != "Ring") return false;
        invokeRanAt = Time::timeAsDouble();
        return true;
    }
};

struct FrameLoopTest : ::testing::Test {
    Harness h;
    FakePlatform platform;
    std::vector<double> frameStarts;
    // The loop is declared after the harness and the platform its callbacks use, so it is
    // destroyed before them.
    FrameLoop loop{platform,
                   [this](float dt) {
                       // The start is recorded before the frame cost is added, so a frame woken by
                       // an event carries exactly that event's time.
                       frameStarts.push_back(platform.t);
                       platform.t += platform.frameCost;
                       return h.Frame(dt);
                   },
                   [this] { return h.engine().SecondsUntilDue(); }};
    Timed* timed = nullptr;
    void SetUp() override {
        // The rate is static and outlives a test, so each test starts from the same setting.
        Application::setTargetFrameRate(-1);
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject* box = GameObject::Create("box", canvas->gameObject());
        box->transform().place({0.5f, 0.5f}, {0, 0}, {100, 100});
        box->AddComponent<Image>()->setColor({1, 0, 0, 1});
        timed = canvas->gameObject()->AddComponent<Timed>();
    }
    // Time moves only inside Step, through a wait or a frame, and the last step may end a little
    // past t.
    void runUntil(double t) {
        while (platform.t < t) loop.Step();
    }
};

TEST_F(FrameLoopTest, StillSceneSleepsInTheEventWait) {
    runUntil(10);
    // Sixty frames a second would be 600; sleeping it is a few a second.
    EXPECT_LT(loop.stats().frames, 10 / FrameLoop::kLongestWait + 5);
    EXPECT_EQ(loop.stats().presented, 1);
}

TEST_F(FrameLoopTest, PacesAtTheTargetRateWhileThingsMove) {
    Application::setTargetFrameRate(30);
    // The object is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with this temporary lambda at the end of the
    // statement.
    timed->StartRoutine([](Timed*) -> Routine {
        for (;;) co_await nextFrame();
    }(timed));
    runUntil(2);
    EXPECT_NEAR(double(loop.stats().frames), 60, 2);
    Application::setTargetFrameRate(-1);
}

TEST_F(FrameLoopTest, AnAwakeBodyKeepsFramesComing) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().setPosition({0, 50, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    runUntil(1);
    EXPECT_EQ(loop.stats().idleWaits, 0);
    EXPECT_NEAR(double(loop.stats().frames), 60, 3);
}

TEST_F(FrameLoopTest, InputEndsTheWaitAtOnce) {
    runUntil(1);
    // An exact comparison works below because the fake wait assigns this very value to t.
    platform.events = {1.37};
    runUntil(2);
    EXPECT_NE(std::find(frameStarts.begin(), frameStarts.end(), 1.37), frameStarts.end());
}

TEST_F(FrameLoopTest, RoutinesAndDelayedCallsRunOnTimeThroughASleep) {
    // One step first, so that t0 is the time of a frame that has run and both delays count from
    // it.
    loop.Step();
    const double t0 = Time::timeAsDouble();
    timed->StartRoutine(timed->After(1.3f));
    timed->Invoke("Ring", 2.1f);
    runUntil(3);
    const double frame = 1.0 / 60;
    // The small slack covers 1.3f not being exactly 1.3. The upper bound allows the routine to be
    // late by one frame at most.
    EXPECT_GE(timed->routineRanAt - t0, 1.3 - 1e-4);
    EXPECT_LE(timed->routineRanAt - t0, 1.3 + frame);
    EXPECT_GE(timed->invokeRanAt - t0, 2.1 - 1e-4);
    EXPECT_LE(timed->invokeRanAt - t0, 2.1 + frame);
    EXPECT_LT(loop.stats().frames, 3 / FrameLoop::kLongestWait + 8);
}

}  // namespace
