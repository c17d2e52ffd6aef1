// With the local network behind the ad back-end, a start, a banner, an interstitial shown and
// closed and a consent answer leave no app key or unit id on the console, in the ad log or in a
// file of the data folder.
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "services/ServicesBootstrap.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/AdsManager.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using Corvane::AdsManager;

// Runs the ad services from their start to a closed interstitial with recognisable key and unit
// ids in the settings, then searches three collected texts for those ids. Prefs, settings, country
// and the ad log subscription are in place before the services are created, so the start itself is
// covered. The engine is ticked between steps, and the prefs are saved before the data folder is
// read, so that their values are searched as well.
class LocalNetworkSecrets : public servicetest::ServiceFixture {};

TEST_F(LocalNetworkSecrets, NoKeyOrUnitIdIsLoggedWhileHouseAdsAreServed) {
    // These must stay the same literals as in the settings below. If one is changed in only one
    // place, its search finds nothing and the test passes without checking it.
    const std::vector<std::string> secrets = {"lpkeyQ7w6", "unit-banner-normal-43", "unit-inter-normal-46"};
    engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(dataDir / "prefs.json"));
    mentis::AppSettings::Set(mentis::AppSettings::Parse(nlohmann::json{
        {"ads",
         {{"enableDebugger", true},
          {"useBanner", true},
          {"useInterstitial", true},
          {"levelPlayAppKeyAndroid", "lpkeyQ7w6"},
          {"admobIdsAndroid", {{"bannerNormalCPM", "unit-banner-normal-43"}, {"interstitialNormalCPM", "unit-inter-normal-46"}}},
          {"localNetwork", {{"enabled", true}, {"loadLatencySeconds", 0}, {"fillRate", 1}, {"interstitialCloseDelaySeconds", 0}}}}},
    }.dump()));
    engine::Application::setLocaleCountryOverride(std::string("RU"));
    std::string adLog;
    auto sub = AdsManager::OnLogSent.Subscribe([&](const std::string& t, Corvane::AdLogContext) { adLog += t + "\n"; });

    mentis::ServiceObjects services = mentis::ServicesBootstrap::Create(nullptr, dataDir);
    ASSERT_TRUE(tickUntil([&] { return services.ads->IsSDKInitialized(); }, 0.1f, std::chrono::seconds(5)));
    services.ads->ShowBanner(false);
    ASSERT_TRUE(tickUntil([&] { return services.ads->IsBannerShowing() && services.ads->IsInterstitialAdLoaded(); }, 0.1f,
                          std::chrono::seconds(5)));
    services.ads->ShowInterstitialAd();
    ASSERT_TRUE(tickUntil([&] { return engine.FindObjectOfType<sdk::local::HouseAdScreen>() != nullptr; }));
    engine.FindObjectOfType<sdk::local::HouseAdScreen>()->Close();
    // A few more frames let the work that follows the close run, so that what it logs is part of
    // the search.
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    engine::Prefs::Global().Save();
    AdsManager::OnLogSent.Unsubscribe(sub);

    std::string console;
    for (auto& l : logLines()) console += l.text + "\n";
    std::string files;
    for (auto& entry : std::filesystem::directory_iterator(dataDir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // A new stream for each file: inserting the buffer of an empty file sets the fail bit, and
        // a shared stream would then drop the files after it.
        std::stringstream s;
        s << in.rdbuf();
        files += s.str();
    }
    // The searches below pass on empty texts too, so this first proves that an ad really went
    // through the log.
    EXPECT_NE(adLog.find("Showing interstitial"), std::string::npos) << "the ad was not served";
    for (const auto& secret : secrets) {
        EXPECT_EQ(console.find(secret), std::string::npos) << secret << " on the console";
        EXPECT_EQ(adLog.find(secret), std::string::npos) << secret << " in the ad log";
        EXPECT_EQ(files.find(secret), std::string::npos) << secret << " in a file of the data folder";
    }
    AdsManager::ClearBackEnds();
    engine::GameObject::Destroy(services.object);
    if (auto* debugger = engine.FindObjectOfType<Corvane::AdsDebugger>()) engine::GameObject::Destroy(debugger->gameObject());
    engine.Tick(0.016f);
    engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
}

}  // namespace
