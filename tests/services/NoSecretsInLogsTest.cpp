// After a whole start of the service layer, with the ad log on and every kind of event sent, no
// log holds the app token, the LevelPlay app key or an ad unit id, and the console and the ad log
// hold no event token either.
#include <fstream>
#include <sstream>

#include "FakeAdsSystem.h"
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "services/ServicesBootstrap.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/FirebaseManager.h"

using namespace Corvane;
using servicetest::FakeAdsSystem;
using servicetest::ServiceFixture;

namespace {

// Spelt without the spaces that some of the settings below put around them, so a logged value is
// found whether it was trimmed or not.
const std::vector<std::string> kConfigSecrets = {
    "apptokenZ9x8", "lpkeyQ7w6", "unit-banner-high-41", "unit-banner-medium-42", "unit-banner-normal-43",
    "unit-inter-high-44", "unit-inter-medium-45", "unit-inter-normal-46", "unit-rewarded-47",
    "unit-rewinter-48", "unit-appopen-49"};
// Kept apart because they are searched for only on the console and in the ad log, not in the files
// of the data folder.
const std::vector<std::string> kEventTokens = {"evtokA1", "evtokB2"};

class ServiceSecrets : public ServiceFixture {};

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which is why
// the case also checks that expected text was found.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(ServiceSecrets, NoKeyTokenOrUnitIdIsEverLogged) {
    // The preferences are stored inside the data folder, so they are among the files searched at
    // the end.
    engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(dataDir / "prefs.json"));
    auto settings = mentis::AppSettings::Parse(nlohmann::json{
        {"links", {{"storePagePrefix", "https://store.example.test/details?id="}}},
        {"attribution",
         {{"appToken", "apptokenZ9x8"},
          {"environment", "sandbox"},
          {"events", {{"daily_completed", "evtokA1"}, {"initial_test_completed", "evtokB2"}}}}},
        {"ads",
         {{"enableDebugger", true},
          {"levelPlayAppKeyAndroid", " lpkeyQ7w6 "},
          {"admobIdsAndroid",
           {{"bannerHighCPM", "unit-banner-high-41"}, {"bannerMediumCPM", "unit-banner-medium-42"},
            {"bannerNormalCPM", " unit-banner-normal-43"}, {"interstitialHighCPM", "unit-inter-high-44"},
            {"interstitialMediumCPM", "unit-inter-medium-45"}, {"interstitialNormalCPM", "unit-inter-normal-46"},
            {"rewarded", "unit-rewarded-47"}, {"rewardedInterstitial", "unit-rewinter-48"},
            {"appOpen", "unit-appopen-49"}}}}},
        {"hangTracker", {{"timeoutSeconds", 30}}},
    }.dump());
    // The settings and the fake back-end must both be in place before ServicesBootstrap::Create
    // starts the services.
    mentis::AppSettings::Set(settings);
    FakeAdsSystem* fake = nullptr;
    AdsManager::RegisterBackEnd(AdNetwork::ADMOB, [&](engine::GameObject& o) -> IAdsSystem* {
        fake = o.AddComponent<FakeAdsSystem>();
        return fake;
    });
    std::vector<std::string> adLog;
    // Subscribed before the services are created, so lines logged during the start are collected
    // too.
    auto sub = AdsManager::OnLogSent.Subscribe([&](const std::string& t, AdLogContext) { adLog.push_back(t); });

    mentis::ServiceObjects services = mentis::ServicesBootstrap::Create(nullptr, dataDir);
    // Steps in half-second frames until the start has finished; the events below are sent to a
    // running service layer.
    ASSERT_TRUE(tickUntil([&] { return services.ads->StartUpFinished(); }, 0.5f));
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(services.ads->AdmobBannerID().m_normalCPM, "unit-banner-normal-43");  // in use, trimmed
    services.ads->ShowBanner(false);
    services.ads->ShowInterstitialAd();
    services.ads->ShowRewarded();
    services.ads->ForceLowMemoryEvent();
    fake->events.OnPaidEvent.Invoke({2500, "USD"}, "adapter");
    services.analytics->FirebaseEvent("initial_test_started");
    // The two events sent here are the ones that have tokens in the settings, so both tokens are
    // really put to use.
    AdjustManager::Send(AdjustCallConstants::daily_completed);
    AdjustManager::Send(AdjustCallConstants::initial_test_completed);
    // A few frames let work queued by these calls run and log before the texts are gathered.
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    // Writes the preferences to disk before the folder is read.
    engine::Prefs::Global().Save();
    // The event belongs to the class and outlives this case, while the handler writes to a local
    // vector, so it has to be removed before the case ends.
    AdsManager::OnLogSent.Unsubscribe(sub);

    std::string console;
    // The line break keeps a match from forming across the end of one line and the start of the
    // next.
    for (auto& l : logLines()) console += l.text + "\n";
    std::string ads;
    for (auto& l : adLog) ads += l + "\n";
    auto* debugger = engine.FindObjectOfType<AdsDebugger>();
    ASSERT_NE(debugger, nullptr);
    // The debugger exists because the settings enable it, and its text is a second place where ad
    // lines end up.
    ads += debugger->Text();
    std::string files;
    for (auto& entry : std::filesystem::directory_iterator(dataDir)) files += readFile(entry.path());
    EXPECT_NE(files.find("ad_revenue"), std::string::npos);  // the files were written

    for (const auto& secret : kConfigSecrets) {
        EXPECT_EQ(console.find(secret), std::string::npos) << secret << " on the console";
        EXPECT_EQ(ads.find(secret), std::string::npos) << secret << " in the ad log";
        EXPECT_EQ(files.find(secret), std::string::npos) << secret << " in a file of the data folder";
    }
    for (const auto& token : kEventTokens) {
        EXPECT_EQ(console.find(token), std::string::npos) << token << " on the console";
        EXPECT_EQ(ads.find(token), std::string::npos) << token << " in the ad log";
    }
    // The registered factory refers to the local variable fake, so it must not stay behind after
    // the case returns.
    AdsManager::ClearBackEnds();
    engine::GameObject::Destroy(services.object);
    // The debugger has a game object of its own, which does not go with the services' object.
    engine::GameObject::Destroy(debugger->gameObject());
    engine.Tick(0.016f);
    // Comes after the tick, so objects being destroyed still find the preferences they used; later
    // cases then do not write to this data folder.
    engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
}
