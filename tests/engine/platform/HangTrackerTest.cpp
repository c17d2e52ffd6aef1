// Hang tracker: a main thread that stops finishing frames is reported once per hang, on the main
// thread once it runs again; frames that keep coming are never a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/platform/HangTracker.h"

namespace {

void framesFor(engine::Engine& e, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        e.Tick(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

TEST(HangTracker, ReportsEachStallOnceOnTheMainThread) {
    engine::Engine e;
    std::vector<std::string> reports;
    bool onMain = true;
    engine::HangTracker tracker(
        [&](const std::string& info) {
            reports.push_back(info);
            onMain = onMain && engine::MainThread::IsMainThread();
        },
        0.3);  // long enough that a busy machine's frame gaps are no hang
    tracker.Start();
    framesFor(e, 0.5);
    EXPECT_TRUE(reports.empty());

    engine::HangTracker::Stall(0.7);  // several checks fall inside one stall
    e.Tick(0.016f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("has not finished a frame"), std::string::npos);
    framesFor(e, 0.3);
    EXPECT_EQ(reports.size(), 1u);

    engine::HangTracker::Stall(0.7);
    e.Tick(0.016f);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_TRUE(onMain);
}

TEST(HangTracker, NothingIsDeliveredOnceStopped) {
    engine::Engine e;
    int reports = 0;
    {
        engine::HangTracker tracker([&](const std::string&) { ++reports; }, 0.05);
        tracker.Start();
        engine::HangTracker::Stall(0.2);  // reported, not yet delivered
    }
    e.Tick(0.016f);
    EXPECT_EQ(reports, 0);
}
