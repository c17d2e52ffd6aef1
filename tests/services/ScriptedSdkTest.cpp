// The scripted answers the SDK fakes are built on: each delivery mode reaches its caller when and
// where it says, and queued answers are used in order before the default.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ScriptedSdk.h"

using servicetest::ScriptedAnswer;
using servicetest::ScriptedSdk;

namespace {

struct DeliveryCase {
    const char* name;
    ScriptedAnswer answer;
    int atOnce, afterShortWait, afterLongWait, afterRelease;
};

TEST(ScriptedSdk, EachDeliveryReachesItsCallerWhenItSays) {
    const ScriptedAnswer ok = ScriptedAnswer::Success();
    const DeliveryCase cases[] = {
        {"now", ok, 1, 1, 1, 1},
        {"twice", ok.twice(), 2, 2, 2, 2},
        {"never", ok.never(), 0, 0, 0, 0},
        {"late", ok.later(5), 0, 0, 1, 1},
        {"held", ok.held(), 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSdk script;
        script.Script("Load", c.answer);
        int fired = 0;
        script.Answer("Load", [&](const ScriptedAnswer&) { ++fired; });
        EXPECT_EQ(fired, c.atOnce);
        script.Advance(4.9);
        EXPECT_EQ(fired, c.afterShortWait);
        script.Advance(0.2);
        EXPECT_EQ(fired, c.afterLongWait);
        script.ReleaseHeld();
        EXPECT_EQ(fired, c.afterRelease);
    }
}

TEST(ScriptedSdk, OtherThreadAnswersOffTheCallersThread) {
    ScriptedSdk script;
    script.Script("Start", ScriptedAnswer::Success().fromOtherThread());
    std::atomic<bool> sameThread{true};
    const auto caller = std::this_thread::get_id();
    script.Answer("Start", [&](const ScriptedAnswer&) { sameThread = std::this_thread::get_id() == caller; });
    script.JoinThreads();
    EXPECT_FALSE(sameThread);
}

TEST(ScriptedSdk, QueuedAnswersComeInOrderThenTheDefault) {
    ScriptedSdk script;
    script.SetDefault("Load", ScriptedAnswer::Failure(3, "no fill"));
    script.Script("Load", ScriptedAnswer::Success());
    std::vector<bool> oks;
    for (int i = 0; i < 3; ++i) script.Answer("Load", [&](const ScriptedAnswer& a) { oks.push_back(a.ok); });
    EXPECT_EQ(oks, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(script.Calls("Load"), 3);
}

}  // namespace

// The AdMob fake on the same script: an answer that comes twice hands out two ad objects, and the
// live count (what the leak checks read) follows each object's one release.
#include "FakeAdmobSdk.h"

TEST(FakeAdmobSdk, TwiceAnsweredLoadHandsOutTwoObjectsEachCountedUntilReleased) {
    servicetest::FakeAdmobSdk sdk;
    sdk.script.Script("Load:Rewarded", ScriptedAnswer::Success().twice());
    std::vector<std::unique_ptr<sdk::admob::FullScreenAd>> got;
    sdk.LoadFullScreen(sdk::admob::FullScreenFormat::Rewarded, "unit", {}, std::nullopt,
                       [&](std::unique_ptr<sdk::admob::FullScreenAd> ad, std::optional<sdk::admob::SdkError> e) {
                           EXPECT_FALSE(e);
                           got.push_back(std::move(ad));
                       });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].get(), got[1].get());
    EXPECT_EQ(sdk.liveAds(), 2);
    got.clear();
    EXPECT_EQ(sdk.liveAds(), 0);
    EXPECT_TRUE(sdk.lastAd(sdk::admob::FullScreenFormat::Rewarded)->destroyed);
}
