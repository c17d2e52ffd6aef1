// The two SDK faces of the local network: answers come on the network's thread (AdMob) or on the
// main thread (LevelPlay), never for an ad or a view that was released meanwhile.
#include <memory>

#include "engine/core/MainThread.h"
#include "services/sdk/local/ConsentFormWindow.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "services/sdk/local/HouseBannerView.h"
#include "services/sdk/local/LocalAdmobSdk.h"
#include "services/sdk/local/LocalMediationSdk.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/services/local/ManualDelivery.h"

namespace {

namespace admob = sdk::admob;
namespace lp = sdk::levelplay;
using sdk::local::LocalNetwork;

// Tests both SDK adapters against one local network whose answers wait in a delivery with a fake
// clock. A call on an adapter queues work there, Answer() moves the clock and runs what is due,
// and the engine tick that follows runs what was handed to the main thread. Nothing arrives until
// the test asks for it, so each test can look at the state before an answer, or release an object
// while its answer is still on the way. Screens, banner views and the consent window are found
// through the engine as ordinary objects.
class LocalSdkAdapters : public servicetest::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        sdk::local::LocalAdSettings s;
        s.fillRate = 1;
        // One second of fake time. Answer() with its default of 1 therefore completes a load
        // started just before it, while Answer(0) runs only work that was queued without a delay.
        s.loadLatencySeconds = 1;
        s.interstitialCloseDelaySeconds = 0;
        s.seed = 3;
        net = LocalNetwork::Create(s, dataDir, delivery);
    }
    // The network's answers, then the main thread's queue.
    void Answer(double seconds = 1) {
        // The delivery goes first because its work may post to the main thread's queue, which the
        // tick then empties. The other way round, such work would wait for the next Answer().
        delivery->Advance(seconds);
        engine.Tick(0.016f);
    }
    sdk::local::HouseAdScreen* Screen() { return engine.FindObjectOfType<sdk::local::HouseAdScreen>(); }

    // Shared with the network, so moving this clock is what makes the network's answers due.
    std::shared_ptr<localtest::ManualDelivery> delivery = std::make_shared<localtest::ManualDelivery>();
    std::shared_ptr<LocalNetwork> net;
};

TEST_F(LocalSdkAdapters, AdmobFullScreenAdShowsOnceAndIsSilentOnceReleased) {
    sdk::local::LocalAdmobSdk sdk(net);
    std::unique_ptr<admob::FullScreenAd> ad;
    sdk.LoadFullScreen(admob::FullScreenFormat::Interstitial, "unit", {}, std::nullopt,
                       [&](std::unique_ptr<admob::FullScreenAd> a, std::optional<admob::SdkError> e) {
                           EXPECT_FALSE(e);
                           ad = std::move(a);
                       });
    EXPECT_EQ(ad, nullptr) << "answered inside the call";
    Answer();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShow());
    std::vector<std::string> heard;
    ad->SetListener({.onOpened = [&] { heard.push_back("opened"); },
                     .onFailedToShow = [&](const admob::SdkError&) { heard.push_back("failed"); },
                     .onImpression = [&] { heard.push_back("impression"); },
                     .onClosed = [&] { heard.push_back("closed"); }});
    ad->Show();
    // The tick alone brings up the screen. Its events are queued with the delivery, so the
    // listener hears nothing before Answer(0).
    engine.Tick(0.016f);
    EXPECT_TRUE(heard.empty()) << "events come through the network's thread";
    Answer(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "impression"}));
    EXPECT_FALSE(ad->CanShow());
    // A loaded ad is good for one show. The second call is answered with a failure event while the
    // first screen is still up.
    ad->Show();
    Answer(0);
    EXPECT_EQ(heard.back(), "failed");
    Screen()->Close();
    Answer(0);
    EXPECT_EQ(heard.back(), "closed");

    // A second ad released while it shows: its screen goes, and nothing is heard of it.
    sdk.LoadFullScreen(admob::FullScreenFormat::Rewarded, "unit", {}, std::nullopt,
                       [&](std::unique_ptr<admob::FullScreenAd> a, std::optional<admob::SdkError>) { ad = std::move(a); });
    Answer();
    heard.clear();
    ad->SetListener({.onClosed = [&] { heard.push_back("closed"); }});
    bool rewarded = false;
    ad->Show([&](const admob::Reward&) { rewarded = true; });
    // The screen has to be up, with its events still waiting in the delivery, before the ad is
    // released. That is the case in which a late event could reach a listener whose ad is gone.
    engine.Tick(0.016f);
    ad.reset();
    Answer(0);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(rewarded);
}

TEST_F(LocalSdkAdapters, AdmobBannerViewAppearsOnlyWhenLoadedAndShownAndGoesWithItsObject) {
    sdk::local::LocalAdmobSdk sdk(net);
    auto banner = sdk.CreateBanner("unit", admob::BannerSizeDp::Standard(), Corvane::BannerPosition::BOTTOM);
    int loaded = 0;
    banner->SetListener({.onLoaded = [&] { ++loaded; }});
    banner->Load({});
    // Shown before the load has answered, so the request has to be remembered until there is a
    // view to show.
    banner->Show();
    Answer();
    // A second round, because work that the first round's tick queues with the delivery is not run
    // until the delivery is advanced again.
    Answer(0);
    EXPECT_EQ(loaded, 1);
    auto* view = engine.FindObjectOfType<sdk::local::HouseBannerView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->shown());
    banner->Hide();
    // Hiding works inside the call, without a tick, while the removal of the view below is seen
    // after one.
    EXPECT_FALSE(view->shown());
    banner.reset();
    engine.Tick(0.016f);
    EXPECT_EQ(engine.FindObjectOfType<sdk::local::HouseBannerView>(), nullptr);

    // Released before its answer: no view is made for it.
    banner = sdk.CreateBanner("unit", admob::BannerSizeDp::Standard(), Corvane::BannerPosition::BOTTOM);
    banner->Load({});
    banner.reset();
    Answer();
    Answer(0);
    EXPECT_EQ(engine.FindObjectOfType<sdk::local::HouseBannerView>(), nullptr);
}

TEST_F(LocalSdkAdapters, AdmobConsentGoesThroughTheNetworksForm) {
    // Set before the consent info is asked for, since the status expected below depends on the
    // country.
    engine::Application::setLocaleCountryOverride(std::string("ES"));
    sdk::local::LocalAdmobSdk sdk(net);
    bool updated = false;
    sdk.UpdateConsentInfo({}, [&](std::optional<admob::SdkError> e) { updated = !e; });
    Answer(0);
    ASSERT_TRUE(updated);
    EXPECT_EQ(sdk.GetConsentStatus(), admob::ConsentStatus::Required);
    EXPECT_TRUE(sdk.IsConsentFormAvailable());
    std::shared_ptr<admob::ConsentForm> form;
    sdk.LoadConsentForm([&](std::shared_ptr<admob::ConsentForm> f, std::optional<admob::SdkError>) { form = f; });
    Answer(0);
    ASSERT_NE(form, nullptr);
    int dismissed = 0;
    // Adds 1 for a dismissal without an error and 0 for one with an error, so a total of 1 rules
    // out both a failure and a second call.
    form->Show([&](std::optional<admob::SdkError> e) { dismissed += !e; });
    engine.Tick(0.016f);
    engine.FindObjectOfType<sdk::local::ConsentFormWindow>()->Accept();
    Answer(0);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(sdk.GetConsentStatus(), admob::ConsentStatus::Obtained);
}

// Writes the events down as text in the order they come. Those that the test does not look at are
// left empty and are not checked for their thread either.
struct MediationLog : lp::MediationListener {
    std::vector<std::string> heard;
    // Stays true once set, so one check at the end covers all the events noted before it.
    bool offMain = false;
    void note(const std::string& what) {
        if (!engine::MainThread::IsMainThread()) offMain = true;
        heard.push_back(what);
    }
    void OnStarted(const std::string&) override { note("started"); }
    void OnImpression(const lp::ImpressionRecord&) override { note("impression"); }
    // The id is part of the text so that the answer for a destroyed banner can be told from that
    // for a live one.
    void OnBannerLoaded(lp::BannerViewId v) override { note("banner loaded " + std::to_string(v)); }
    void OnBannerLoadFailed(lp::BannerViewId, const lp::AdError&) override { note("banner failed"); }
    void OnBannerClicked(lp::BannerViewId) override {}
    void OnBannerScreenPresented(lp::BannerViewId) override {}
    void OnBannerScreenDismissed(lp::BannerViewId) override {}
    void OnBannerLeftApplication(lp::BannerViewId) override {}
    void OnInterstitialReady() override { note("interstitial ready"); }
    void OnInterstitialLoadFailed(const lp::AdError&) override { note("interstitial failed"); }
    void OnInterstitialOpened() override { note("interstitial opened"); }
    void OnInterstitialShowFailed(const lp::AdError&) override { note("interstitial show failed"); }
    void OnInterstitialShowSucceeded() override {}
    void OnInterstitialClosed() override { note("interstitial closed"); }
    void OnInterstitialClicked() override {}
    void OnRewardedAvailable() override { note("rewarded available"); }
    void OnRewardedUnavailable() override { note("rewarded unavailable"); }
    void OnRewardedOpened() override {}
    void OnRewardedShowFailed(const lp::AdError&) override {}
    void OnRewardedEarned() override { note("rewarded earned"); }
    void OnRewardedClosed() override { note("rewarded closed"); }
    void OnRewardedClicked() override {}
};

TEST_F(LocalSdkAdapters, MediationAnswersOnTheMainThreadAndDropsAnswersForDestroyedBanners) {
    // note() compares against this mark, so the test's own thread must be marked before the first
    // event.
    engine::MainThread::MarkCurrentAsMain();
    auto sdk = std::make_shared<sdk::local::LocalMediationSdk>(net);
    // Held by the test as well, so that it can still be read after the SDK is gone.
    auto log = std::make_shared<MediationLog>();
    sdk->SetListener(log);
    sdk->Start("key");
    sdk->LoadInterstitial();
    const lp::BannerViewId first = sdk->LoadBanner(lp::BannerSize::Standard, lp::BannerPosition::Bottom);
    sdk->DestroyBanner(first);  // before its answer
    const lp::BannerViewId second = sdk->LoadBanner(lp::BannerSize::Standard, lp::BannerPosition::Bottom);
    EXPECT_TRUE(log->heard.empty());
    Answer();
    EXPECT_FALSE(log->offMain);
    const auto has = [&](const std::string& what) {
        return std::count(log->heard.begin(), log->heard.end(), what);
    };
    EXPECT_EQ(has("started"), 1);
    EXPECT_EQ(has("interstitial ready"), 1);
    EXPECT_EQ(has("banner loaded " + std::to_string(first)), 0);
    EXPECT_EQ(has("banner loaded " + std::to_string(second)), 1);
    EXPECT_TRUE(sdk->IsInterstitialReady());
    ASSERT_NE(engine.FindObjectOfType<sdk::local::HouseBannerView>(), nullptr);

    sdk->ShowInterstitial();
    // The ad is used up inside the call, before the opened event arrives, so a caller cannot start
    // two shows from one load.
    EXPECT_FALSE(sdk->IsInterstitialReady()) << "one show per loaded ad";
    Answer(0);
    EXPECT_EQ(has("interstitial opened"), 1);
    sdk->ShowInterstitial();
    Answer(0);
    EXPECT_EQ(has("interstitial show failed"), 1);

    // Gone with its screen and banner up and a load on its way: both go, nothing more is heard.
    sdk->LoadRewarded();
    const size_t before = log->heard.size();
    sdk.reset();
    Answer();
    EXPECT_EQ(log->heard.size(), before);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<sdk::local::HouseBannerView>(), nullptr);
}

}  // namespace
