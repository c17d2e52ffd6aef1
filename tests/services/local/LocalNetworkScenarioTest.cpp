// With the local network switched on, a PairsOfCards level played to its end: the hub's
// interstitial between levels is a house ad over the next level, the player closes it and the
// game goes on. One run per back-end the network stands behind.
#include <chrono>
#include <thread>

#include "engine/core/MainThread.h"
#include "services/ads/AdsManager.h"
#include "services/config/AppSettings.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "services/sdk/local/HouseBannerView.h"
#include "services/sdk/local/OverlayWidgets.h"
#include "tests/games/memory/PairsOfCards/PairsTestSupport.h"

namespace mentis::test {
namespace {

class LocalNetworkScenario : public PairsTest {
protected:
    void SetUp() override {}
    void TearDown() override {
        harness.reset();
        Corvane::AdsManager::ClearBackEnds();
        AppSettings::Reload();
        PairsTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The shipped settings with banners and interstitials used and, when asked, the local
    // network switched on with quick answers.
    static void ShippedSettingsWithAds(bool localNetwork) {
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
        dataDir = harness->dataDir();
        engine::Engine& e = harness->engine();
        e.RegisterScene(kScene, [] {
            BuildHubObject();
            games::BuildPairsOfCardsScene();
        });
    }

    // Frames until `cond` holds; the network's worker answers in real time.
    template <class Cond>
    bool FramesUntil(Cond cond, int frames = 600) {
        for (int i = 0; i < frames && !cond(); ++i) {
            harness->Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return cond();
    }
    sdk::local::HouseAdScreen* AdScreen() {
        return harness->engine().FindObjectOfType<sdk::local::HouseAdScreen>();
    }

    std::filesystem::path dataDir;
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
