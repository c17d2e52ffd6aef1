#pragma once
// The AdMob back-end behind a live ad manager, on the scripted SDK: the manager starts as in the
// app (remote values from a stand-in transport, the network chosen by country), the played seconds
// pick the phase, and every sentence of the ad log is kept.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../FakeAdmobSdk.h"
#include "../ServiceTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "services/ads/AdsManager.h"
#include "services/ads/admob/AdmobAdsSystem.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/AppSettings.h"
#include "services/sdk/HttpsFetch.h"

namespace servicetest {

class AdmobFixture : public ServiceFixture {
protected:
    using Format = sdk::admob::FullScreenFormat;
    static constexpr int kNormalPhaseSeconds = 5000;  // past every phase

    void SetUp() override {
        ServiceFixture::SetUp();
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        engine::Time::state().maximumDeltaTime = 100.f;
        engine::Application::setSystemMemoryOverride(4096);
        engine::Application::setLocaleCountryOverride("ES");
        engine::Clock::setFake(1.8e9);
        sdk = std::make_shared<FakeAdmobSdk>();
        Corvane::RegisterAdmobBackEnd(sdk);
        logSub = Corvane::AdsManager::OnLogSent.Subscribe(
            [this](const std::string& text, Corvane::AdLogContext) { sent.push_back(text); });
    }
    void TearDown() override {
        sdk->script.JoinThreads();
        if (ads) engine::GameObject::Destroy(ads->gameObject());
        engine.Tick(0.01f);
        Corvane::AdsManager::ClearBackEnds();
        Corvane::AdsManager::OnLogSent.Unsubscribe(logSub);
        sdk::SetHttpsTransportForTests(nullptr);
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        engine::Clock::setSource(nullptr);
        ServiceFixture::TearDown();
    }

    // The "ads" settings with every format off; tests switch on what they need.
    static nlohmann::json adsSettings() {
        return {{"useBanner", false},
                {"useInterstitial", false},
                {"useRewarded", false},
                {"useRewardedInterstitial", false},
                {"useAppOpenAd", false},
                {"admobIdsAndroid",
                 {{"bannerHighCPM", "banner-high"},
                  {"bannerMediumCPM", "banner-medium"},
                  {"bannerNormalCPM", "banner-normal"},
                  {"interstitialHighCPM", "inter-high"},
                  {"interstitialMediumCPM", "inter-medium"},
                  {"interstitialNormalCPM", "inter-normal"},
                  {"rewarded", " rewarded-unit "},
                  {"rewardedInterstitial", "ri-unit"},
                  {"appOpen", "open-unit"}}}};
    }

    // Starts the manager; returns once its start-up has ended (the SDK start may still be on its way).
    void start(nlohmann::json ads_ = adsSettings(), int playedSeconds = kNormalPhaseSeconds,
               const std::string& adSettings = "{}") {
        engine::Prefs::Global().SetInt(Corvane::AdsManager::PLAYED_TIME_PPKEY, playedSeconds);
        const std::string body = nlohmann::json{{"AdSettings", adSettings}}.dump();
        sdk::SetHttpsTransportForTests([body](const std::string&, const sdk::FetchLimits&, const std::atomic<bool>*) {
            return sdk::FetchResult{sdk::FetchError::None, body, ""};
        });
        mentis::AppSettings s;
        s.setSection("remoteConfig", {{"source", "https://config.example.test/app.json"}});
        s.setSection("hangTracker", {{"timeoutSeconds", 60}});
        s.setSection("ads", std::move(ads_));
        mentis::AppSettings::Set(s);
        auto* go = engine::GameObject::Create("Services");
        go->AddComponent<FirebaseManager>();
        ads = go->AddComponent<Corvane::AdsManager>();
        ASSERT_TRUE(tickUntil([this] { return ads->StartUpFinished(); }, 0.5f));
        backEnd = go->GetComponent<Corvane::AdmobAdsSystem>();
        ASSERT_NE(backEnd, nullptr);
        frames(6);  // the consent chain and the SDK start, when they answer at once
    }
    // Starts with the given formats on.
    void startWith(std::initializer_list<const char*> formats, int playedSeconds = kNormalPhaseSeconds) {
        nlohmann::json a = adsSettings();
        for (const char* f : formats) a[f] = true;
        start(a, playedSeconds);
    }

    // One frame of `dt` seconds, on the engine and on the script's clock. Answers sent from other
    // threads have all been posted by then.
    void frame(float dt = 0.1f) {
        sdk->script.Advance(dt);
        sdk->script.JoinThreads();
        engine.Tick(dt);
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Lets `seconds` pass in frames of at most 1 s.
    void wait(double seconds) {
        while (seconds > 1e-6) {
            const float dt = static_cast<float>(std::min(seconds, 1.0));
            frame(dt);
            seconds -= dt;
        }
    }

    int said(const std::string& sentence) const {
        int n = 0;
        for (auto& t : sent) n += t == sentence;
        return n;
    }
    void forget() { sent.clear(); }

    std::shared_ptr<FakeAdmobSdk> sdk;
    Corvane::AdsManager* ads = nullptr;
    Corvane::AdmobAdsSystem* backEnd = nullptr;
    std::vector<std::string> sent;
    engine::Subscription logSub;
};

}  // namespace servicetest
