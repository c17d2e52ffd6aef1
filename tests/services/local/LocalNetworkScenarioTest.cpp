// With the local network switched on, a PairsOfCards level played to its end: the hub's
// interstitial between levels is a house ad over the next level, the player closes it and the
// game goes on. One run per back-end the network stands behind.
#include <chrono>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/platform/Resources.h"
#include "services/ads/AdsManager.h"
#include "services/config/AppSettings.h"
#include "services/sdk/local/ConsentFormWindow.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "services/sdk/local/HouseBannerView.h"
#include "services/sdk/local/OverlayWidgets.h"
#include "tests/games/memory/PairsOfCards/PairsTestSupport.h"

namespace mentis::test {
namespace {

class LocalNetworkScenario : public PairsTest {
protected:
    void SetUp() override { previousRoot = engine::Resources::root(); }
    void TearDown() override {
        harness.reset();
        Corvane::AdsManager::ClearBackEnds();
        AppSettings::Reload();
        engine::Resources::SetRoot(previousRoot);
        PairsTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The shipped settings with banners and interstitials used and, when asked, the local
    // network switched on with quick answers.
    static void ShippedSettingsWithAds(bool localNetwork) {
        engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
        AppSettings::Reload();
        AppSettings settings = AppSettings::Get();
        nlohmann::json ads = settings.section("ads");
        ads["useBanner"] = true;
        ads["useInterstitial"] = true;
        if (localNetwork)
            ads["localNetwork"] = {{"enabled", true}, {"loadLatencySeconds", 0}, {"fillRate", 1}, {"seed", 5},
                                   {"interstitialCloseDelaySeconds", 2}};
        AppSettings::Set(settings.setSection("ads", ads));
    }

    void StartWithAds(const char* country) {
        ShippedSettingsWithAds(true);
        Start(engine::testing::HarnessOptions::Logic());
        HubServices::Reset();  // the hub's calls reach the live ad manager
        engine::Application::setLocaleCountryOverride(std::string(country));
        // Played long enough before that the ad phases are over (they only run on AdMob).
        engine::Prefs::Global().SetInt(Corvane::AdsManager::PLAYED_TIME_PPKEY, 100000);
        dataDir = harness->dataDir();
        engine::Engine& e = harness->engine();
        e.RegisterScene(kScene, [] {
            BuildHubObject();
            games::BuildPairsOfCardsScene();
        });
    }

    // Short frames until `cond` holds: the network's worker answers in real time, so the wait is
    // bounded by the wall clock, not by a frame count a busy machine may run through first.
    template <class Cond>
    bool FramesUntil(Cond cond) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!cond() && std::chrono::steady_clock::now() < deadline) {
            harness->Frame(0.004f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return cond();
    }
    sdk::local::HouseAdScreen* AdScreen() {
        return harness->engine().FindObjectOfType<sdk::local::HouseAdScreen>();
    }

    std::filesystem::path dataDir;
    std::filesystem::path previousRoot;
};

TEST_F(LocalNetworkScenario, LevelPlayServesTheInterstitialBetweenLevelsAndTheGameGoesOn) {
    StartWithAds("RU");
    games::PC_GameManager* g = Open();
    auto* ads = Corvane::AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ads->IsSDKInitialized(); }));
    EXPECT_EQ(ads->GetSelectedAdNetwork(), Corvane::AdNetwork::LEVELPLAY);
    ASSERT_TRUE(FramesUntil([&] { return ads->IsInterstitialAdLoaded(); }));

    OpenLevel("1");
    ASSERT_TRUE(FramesUntil([&] { return ads->IsBannerShowing(); })) << "the level asks for a banner";
    EXPECT_NE(harness->engine().FindObjectOfType<sdk::local::HouseBannerView>(), nullptr);
    PlayLevelThrough(0);
    EXPECT_EQ(Stored("PC_level_1"), "1#100");

    int closed = 0;
    Corvane::AdsManager::OnInterstitialClosed.Subscribe([&closed] { ++closed; });
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    ASSERT_TRUE(FramesUntil([&] { return AdScreen() != nullptr; })) << "no interstitial shown";
    EXPECT_EQ(AdScreen()->kind(), sdk::local::FullScreenKind::Interstitial);
    // The game has gone on under the ad.
    Settle();
    EXPECT_EQ(g->currentLevel_->code_, "2");
    AdScreen()->Close();
    harness->Frame();
    EXPECT_NE(AdScreen(), nullptr) << "closed before its close button showed";
    harness->Seconds(2.1f);
    AdScreen()->Close();
    ASSERT_TRUE(FramesUntil([&] { return closed == 1; }));
    EXPECT_EQ(AdScreen(), nullptr);
    EXPECT_EQ(sdk::local::OpenOverlays(), 0);
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(g->currentLevel_->code_, "2");
    Corvane::AdsManager::OnInterstitialClosed.Clear();
}

TEST_F(LocalNetworkScenario, AdmobAsksForConsentInEuropeThenServesTheInterstitialBetweenLevels) {
    StartWithAds("FR");
    games::PC_GameManager* g = Open();
    auto* ads = Corvane::AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    // The consent question comes first; the SDK starts once it is answered.
    ASSERT_TRUE(FramesUntil([&] { return harness->engine().FindObjectOfType<sdk::local::ConsentFormWindow>() != nullptr; }))
        << "no consent form in a European locale";
    EXPECT_FALSE(ads->IsSDKInitialized());
    harness->engine().FindObjectOfType<sdk::local::ConsentFormWindow>()->Accept();
    ASSERT_TRUE(FramesUntil([&] { return ads->IsSDKInitialized(); }));
    EXPECT_EQ(ads->GetSelectedAdNetwork(), Corvane::AdNetwork::ADMOB);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "ad_consent.json"));
    ASSERT_TRUE(FramesUntil([&] { return ads->IsInterstitialAdLoaded(); }));

    OpenLevel("1");
    ASSERT_TRUE(FramesUntil([&] { return ads->IsBannerShowing(); })) << "the level asks for a banner";
    PlayLevelThrough(0);
    int closed = 0;
    Corvane::AdsManager::OnInterstitialClosed.Subscribe([&closed] { ++closed; });
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    ASSERT_TRUE(FramesUntil([&] { return AdScreen() != nullptr; })) << "no interstitial shown";
    Settle();
    EXPECT_EQ(g->currentLevel_->code_, "2");
    harness->Seconds(2.1f);
    AdScreen()->Close();
    ASSERT_TRUE(FramesUntil([&] { return closed == 1; }));
    EXPECT_EQ(AdScreen(), nullptr);
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(g->currentLevel_->code_, "2");
    Corvane::AdsManager::OnInterstitialClosed.Clear();
}

TEST_F(LocalNetworkScenario, WithTheNetworkOffNothingOfItAppears) {
    ShippedSettingsWithAds(false);
    Start(engine::testing::HarnessOptions::Logic());
    HubServices::Reset();
    harness->engine().RegisterScene(kScene, [] {
        BuildHubObject();
        games::BuildPairsOfCardsScene();
    });
    dataDir = harness->dataDir();
    Open();
    OpenLevel("1");
    PlayLevelThrough(0);
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    harness->Seconds(2);
    EXPECT_EQ(AdScreen(), nullptr);
    EXPECT_EQ(harness->engine().FindObjectOfType<sdk::local::HouseBannerView>(), nullptr);
    EXPECT_FALSE(Corvane::AdsManager::Instance()->IsSDKInitialized());
}

}  // namespace
}  // namespace mentis::test
