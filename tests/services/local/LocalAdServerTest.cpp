// The local ad server: fill, no-fill and bad requests after the configured latency, never inside
// the call; house ads taken in turn; app-open ads stale after their expiry; answers that outlive
// the server.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "services/sdk/local/HouseAds.h"
#include "services/sdk/local/LocalAdServer.h"
#include "tests/services/local/ManualDelivery.h"

namespace {

using Corvane::AdFormat;
using sdk::local::AdError;
using sdk::local::LocalAdServer;
using sdk::local::LocalAdSettings;
using sdk::local::ServedAd;

// Tests the ad server on a delivery advanced by hand, so latency passes without real waiting.
// Settings builds the configuration, with a fixed seed so that the fill draws do not depend on a
// varying one; Load asks for an ad, and Advance brings the answer, which Into writes to an Answer.
// The expiry test also supplies its own clock. The last test leaves the server out and runs the
// real worker thread, so it alone depends on wall time.
LocalAdSettings Settings(float fill, float latency = 1.5f) {
    LocalAdSettings s;
    s.fillRate = fill;
    s.loadLatencySeconds = latency;
    s.seed = 7;
    return s;
}

struct Answer {
    int calls = 0;
    std::optional<ServedAd> ad;
    AdError error;
};

// The callback writes through a reference, so the Answer must outlive any delivery still due.
// Counting the calls lets a test catch a second answer.
LocalAdServer::LoadDone Into(Answer& a) {
    return [&a](std::optional<ServedAd> ad, AdError e) {
        ++a.calls;
        a.ad = ad;
        a.error = e;
    };
}

TEST(LocalAdServer, AnswersOnceAfterTheLatencyWithAnAdANoFillOrARefusal) {
    struct Case {
        const char* name;
        float fill;
        const char* unit;
        int code;
    };
    // The unit id can override the fill rate both ways: an empty id is refused even at rate 1, and
    // the local test unit is filled even at rate 0.
    const Case cases[] = {
        {"always filled", 1.f, "unit", AdError::NONE},
        {"never filled", 0.f, "unit", AdError::NO_FILL},
        {"no unit id", 1.f, "", AdError::INVALID_REQUEST},
        {"test unit", 0.f, "local-test/Interstitial", AdError::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto delivery = std::make_shared<localtest::ManualDelivery>();
        LocalAdServer server(Settings(c.fill), delivery);
        Answer a;
        server.Load(AdFormat::INTERSTITIAL, c.unit, Into(a));
        EXPECT_EQ(a.calls, 0) << "answered inside the call";
        // The latency is 1.5 s: 1.4 falls just short of it, and the further 0.2 makes 1.6 and
        // passes it.
        delivery->Advance(1.4);
        EXPECT_EQ(a.calls, 0) << "answered before the latency";
        delivery->Advance(0.2);
        ASSERT_EQ(a.calls, 1);
        EXPECT_EQ(a.error.code, c.code);
        EXPECT_EQ(a.ad.has_value(), c.code == AdError::NONE);
        if (a.ad) {
            EXPECT_EQ(a.ad->format, AdFormat::INTERSTITIAL);
            // An AdError converts to true only when it holds an error, so NONE reads as false.
            EXPECT_FALSE(a.error);
        } else {
            EXPECT_FALSE(a.error.message.empty());
        }
        delivery->Advance(100);
        EXPECT_EQ(a.calls, 1);
    }
}

TEST(LocalAdServer, FillRateHoldsOverManyRequestsAndHouseAdsComeInTurn) {
    auto delivery = std::make_shared<localtest::ManualDelivery>();
    LocalAdServer server(Settings(0.6f, 0), delivery);
    int filled = 0, previous = -1, repeats = 0;
    std::uint64_t lastId = 0;
    for (int i = 0; i < 2000; ++i) {
        Answer a;
        server.Load(AdFormat::BANNER, "unit", Into(a));
        // Even with zero latency the answer waits for the delivery, so it must be advanced once
        // per request.
        delivery->Advance(0);
        // Unfilled requests leave previous alone, so the turn is checked between one filled ad and
        // the next, however many refusals lie between.
        if (!a.ad) continue;
        ++filled;
        EXPECT_GT(a.ad->id, lastId);
        lastId = a.ad->id;
        ASSERT_LT(a.ad->houseAd, static_cast<int>(sdk::local::HouseAds().size()));
        if (a.ad->houseAd == previous) ++repeats;
        previous = a.ad->houseAd;
    }
    // For 2000 requests the tolerance of 0.05 is 100 ads, so about 1100 to 1300 fills pass.
    EXPECT_NEAR(filled / 2000.0, 0.6, 0.05);
    EXPECT_EQ(repeats, 0);
}

TEST(LocalAdServer, AppOpenAdsGoStaleAtTheirExpiryOtherFormatsNever) {
    auto delivery = std::make_shared<localtest::ManualDelivery>();
    auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    // The clock reads now by reference, so assigning to now ages the loaded ads without touching
    // the delivery.
    LocalAdServer server(Settings(1.f, 0), delivery, [&now] { return now; });
    Answer appOpen, interstitial;
    server.Load(AdFormat::APP_OPEN_AD, "unit", Into(appOpen));
    server.Load(AdFormat::INTERSTITIAL, "unit", Into(interstitial));
    delivery->Advance(0);
    ASSERT_TRUE(appOpen.ad && interstitial.ad);
    EXPECT_EQ(appOpen.ad->loadedAt, now) << "the age counts from the answer";
    // Settings sets no expiry, so these ages test the default of 4 hours. The limit itself is
    // already stale: one second less is fresh, exactly 4 hours is not.
    const struct {
        std::chrono::seconds age;
        bool fresh;
    } cases[] = {{std::chrono::seconds(0), true},
                 {std::chrono::hours(4) - std::chrono::seconds(1), true},
                 {std::chrono::hours(4), false},
                 {std::chrono::hours(30), false}};
    // Kept apart because now is overwritten in each row; the ages count from loading and do not
    // add up.
    const auto loaded = now;
    for (const auto& c : cases) {
        now = loaded + c.age;
        EXPECT_EQ(server.IsFresh(*appOpen.ad), c.fresh) << c.age.count();
        EXPECT_TRUE(server.IsFresh(*interstitial.ad));
    }
}

TEST(LocalAdServer, AnAnswerStillDueWhenTheServerIsGoneIsDeliveredSafely) {
    auto delivery = std::make_shared<localtest::ManualDelivery>();
    Answer a;
    {
        // The server dies at the end of this block with its answer still 1.5 s away. The delivery
        // is shared with the test and lives on, so the pending work must not reach back into the
        // server.
        LocalAdServer server(Settings(1.f), delivery);
        server.Load(AdFormat::REWARDED, "unit", Into(a));
    }
    delivery->Advance(5);
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(a.ad.has_value());
}

TEST(WorkerDelivery, RunsWorkOnItsOwnThreadInDueOrderAndDropsWhatIsPendingAtTheEnd) {
    // Everything the queued work refers to is declared outside the worker's block, so it outlives
    // the worker.
    std::vector<int> order;
    std::mutex m;
    std::atomic<bool> offMain{true};
    std::atomic<bool> late{false};
    const auto mainId = std::this_thread::get_id();
    {
        sdk::local::WorkerDelivery worker;
        auto note = [&](int n) {
            // n is copied because the work runs after note has returned; the rest is captured by
            // reference.
            return [&, n] {
                if (std::this_thread::get_id() == mainId) offMain = false;
                std::lock_guard lock(m);
                order.push_back(n);
            };
        };
        // Queued in the reverse of their due order, so 1, 2, 3 can only come from sorting by due
        // time.
        worker.After(0.06, note(3));
        worker.After(0.02, note(2));
        worker.After(0, note(1));
        worker.After(30, [&] { late = true; });
        // Polls for up to about a second, 200 times 5 ms, and stops early once three notes are in.
        // The lock is released before each sleep so the worker can add to the list.
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(m);
                if (order.size() == 3) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Read without the lock, which relies on the worker's destructor having ended its thread. The
    // 30 s item must have been dropped by then, not waited for.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(offMain);
    EXPECT_FALSE(late);
}

}  // namespace
