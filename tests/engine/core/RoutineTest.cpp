// Routines and delayed calls: timing, stop rules and time scale.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class Runner : public Behaviour<Runner> {
public:
    std::vector<std::string> log;
    int ticks = 0;
    Routine Sequence() {
        log.push_back("begin");
        co_await wait(1.0f);
        log.push_back("after1s");
        co_await nextFrame();
        log.push_back("nextFrame");
        co_await Child();
        log.push_back("childDone");
        // The predicate reads ticks through this each time it is asked, so a test can release the
        // routine by setting the field from outside.
        co_await until([this] { return ticks >= 3; });
        log.push_back("until");
    }
    Routine Child() {
        log.push_back("child");
        co_await wait(0.5f);
        log.push_back("childEnd");
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine SelfStop() {
        log.push_back("s");
        // Stopping does not unwind the call: the body runs on to the next co_await, suspends there
        // and is not resumed.
        StopAllRoutines();
        co_await nextFrame();
        log.push_back("never");
    }
    // Delayed calls by name end up here; true marks a name as handled, and unknown names fall
    // through to false.
    bool HandleMessage(std::string_view name, const MessageArg&) override {
        if (name == "Ping") {
            log.push_back("ping");
            return true;
        }
        return false;
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Members are initialised in declaration order, so the engine already exists when this object
    // is created.
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterWaits) {
    r->StartRoutine(r->Sequence());
    // StartRoutine runs the body up to its first wait before returning, so "begin" is logged
    // without a frame.
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    run(9);  // 0.9 s
    EXPECT_EQ(r->log.size(), 1u);
    run(1);
    EXPECT_EQ(r->log.back(), "after1s");
    // One frame both ends nextFrame and enters Child, which runs straight to its own wait;
    // "nextFrame" is therefore no longer the last entry.
    run(1);
    EXPECT_EQ(r->log.back(), "child");
    // Five frames of 0.1 s cover the child's 0.5 s, and the parent resumes in the same frame, then
    // blocks in until because ticks is still 0.
    run(5);
    EXPECT_EQ(r->log.back(), "childDone");
    r->ticks = 3;
    run(1);
    EXPECT_EQ(r->log.back(), "until");
}

TEST_F(RoutineTest, StopAllAndStopOne) {
    auto h = r->StartRoutine(r->Forever());
    run(2);
    r->StopRoutine(h);
    int t = r->ticks;
    run(3);
    EXPECT_EQ(r->ticks, t);
    r->StartRoutine(r->Forever());
    r->StopAllRoutines();
    t = r->ticks;
    run(3);
    EXPECT_EQ(r->ticks, t);
}

TEST_F(RoutineTest, StopFromInsideTheRoutine) {
    r->StartRoutine(r->SelfStop());
    run(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"s"}));
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutines) {
    r->StartRoutine(r->Forever());
    run(1);
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    // Switching the object back on must not revive the routine, so the count taken here has to
    // hold.
    int t = r->ticks;
    run(3);
    EXPECT_EQ(r->ticks, t);
    r->StartRoutine(r->Forever());
    GameObject::Destroy(r->gameObject());
    run(3);  // would crash if the frame were still resumed
    SUCCEED();
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsAndInvokes) {
    r->StartRoutine(r->Sequence());
    r->Invoke("Ping", 0.5f);
    Time::setTimeScale(0);
    // These 30 frames are 3 s of real time, well past both the 1 s wait and the 0.5 s call, yet
    // neither may advance.
    run(30);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    Time::setTimeScale(1);
    // Both delays start from zero here: the ping falls due after 0.5 s and the wait after 1 s,
    // which fixes the order in the log.
    run(10);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "ping", "after1s"}));
}

TEST_F(RoutineTest, InvokeRepeatingAndCancel) {
    r->InvokeRepeating("Ping", 0.2f, 0.3f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    run(10);  // pings at 0.2, 0.5, 0.8
    EXPECT_EQ(r->log.size(), 3u);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    run(10);
    EXPECT_EQ(r->log.size(), 3u);
    r->Invoke("Ping", 0.1f);
    r->CancelInvoke();
    // Half a second is longer than the cancelled 0.1 s delay, so a surviving call would show up as
    // a fourth entry.
    run(5);
    EXPECT_EQ(r->log.size(), 3u);
}
