#pragma once
// The ad manager on a scripted back-end: analytics and the manager on one object, remote values
// served by a stand-in transport, a fresh preference store, and every ad-log sentence kept.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeAdsSystem.h"
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/AppSettings.h"
#include "services/sdk/HttpsFetch.h"

namespace servicetest {

using namespace Corvane;

class ServiceAds : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        engine::Time::state().maximumDeltaTime = 10.f;  // one frame may cover a phase tick
        engine::Application::setSystemMemoryOverride(4096);
        engine::Application::setLocaleCountryOverride("ES");
        logSub = AdsManager::OnLogSent.Subscribe(
            [this](const std::string& text, AdLogContext ctx) { sent.emplace_back(text, ctx); });
        phaseSub = AdsManager::OnAdPhaseChanged.Subscribe([this](std::optional<AdPhase> p) { phases.push_back(p); });
        for (AdNetwork n : {AdNetwork::ADMOB, AdNetwork::LEVELPLAY})
            AdsManager::RegisterBackEnd(n, [this, n](engine::GameObject& o) -> IAdsSystem* {
                auto* f = o.AddComponent<FakeAdsSystem>();
                f->network = n;
                f->start = startMode;
                fake = f;
                fakeAlive = f;
                return f;
            });
    }
    void TearDown() override {
        // A test that started the manager again has freed the earlier back-ends (each joined its
        // worker as it went): only the live one is asked.
        if (FakeAdsSystem* f = fakeAlive.get()) f->joinWorker();
        AdsManager::ClearBackEnds();
        AdsManager::OnLogSent.Unsubscribe(logSub);
        AdsManager::OnAdPhaseChanged.Unsubscribe(phaseSub);
        sdk::SetHttpsTransportForTests(nullptr);
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        ServiceFixture::TearDown();
    }

    // The remote document holds `adSettings` under "AdSettings" (nothing when empty).
    void remoteAdSettings(const std::string& adSettings) {
        nlohmann::json doc = nlohmann::json::object();
        if (!adSettings.empty()) doc["AdSettings"] = adSettings;
        std::string body = doc.dump();
        sdk::SetHttpsTransportForTests(
            [body](const std::string&, const sdk::FetchLimits&, const std::atomic<bool>*) {
                return sdk::FetchResult{sdk::FetchError::None, body, ""};
            });
        mentis::AppSettings s;
        s.setSection("remoteConfig", {{"source", "https://config.example.test/app.json"}});
        s.setSection("hangTracker", {{"timeoutSeconds", 60}});
        if (!adsSection.is_null()) s.setSection("ads", adsSection);
        mentis::AppSettings::Set(s);
    }
    // Analytics and the manager on one object; runs until the start-up routine has ended.
    AdsManager* start(const std::string& adSettings = "{}") {
        remoteAdSettings(adSettings);
        auto* go = engine::GameObject::Create("Services");
        go->AddComponent<FirebaseManager>();
        ads = go->AddComponent<AdsManager>();
        EXPECT_TRUE(tickUntil([this] { return ads->StartUpFinished(); }, 0.5f));
        return ads;
    }
    // One phase tick of played time.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(AdsManager::kPhaseTickSeconds);
    }
    bool said(const std::string& sentence) const {
        for (auto& [t, c] : sent)
            if (t == sentence) return true;
        return false;
    }

    FakeAdsSystem::Start startMode = FakeAdsSystem::Start::Immediate;
    nlohmann::json adsSection;  // the settings' "ads" section, when a test gives one
    AdsManager* ads = nullptr;
    FakeAdsSystem* fake = nullptr;
    engine::Ref<FakeAdsSystem> fakeAlive;
    engine::Subscription logSub, phaseSub;
    std::vector<std::pair<std::string, AdLogContext>> sent;
    std::vector<std::optional<AdPhase>> phases;
};

}  // namespace servicetest
