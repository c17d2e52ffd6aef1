// The hub's cross-promotion window carries the promotion banner and button: remote names in the
// interface language, and a tap that tells the ad layer before the store page opens.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../services/FakeAdsSystem.h"
#include "core/GameManager.h"
#include "core/HubObject.h"
#include "core/texts/LanguageCode.h"
#include "engine/platform/Application.h"
#include "engine/testing/Harness.h"
#include "services/ads/AdsManager.h"

TEST(HubCrossWindow, BannerShowsTheRemoteNameAndLeavesTheAppThroughTheAdLayer) {
    std::vector<std::string> order;
    servicetest::FakeAdsSystem* fake = nullptr;
    Corvane::AdsManager::RegisterBackEnd(Corvane::AdNetwork::ADMOB, [&](engine::GameObject& o) -> Corvane::IAdsSystem* {
        return o.AddComponent<servicetest::FakeAdsSystem>();
    });
    engine::Application::setLocaleCountryOverride("ES");
    engine::Application::setUrlOpenerForTests([&](const std::string& url) {
        // The ad layer has been told by the time the link opens.
        order.push_back((fake && fake->count("SetAppPausedInternally") == 1 ? "told, open " : "open ") + url);
        return true;
    });
    {
        engine::testing::Harness h(engine::testing::HarnessOptions{});
        h.engine().RegisterScene("Hub", [] { mentis::BuildHubObject({.withServices = true}); });
        h.engine().LoadSceneNow("Hub");
        auto* gm = mentis::GameManager::Instance;
        gm->language_ = mentis::texts::LanguageCode::ES;
        gm->CrossWindow->SetActive(true);
        // Remote values arrive on worker threads, then the network choice follows within a second.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(fake = h.engine().FindObjectOfType<servicetest::FakeAdsSystem>()) &&
               std::chrono::steady_clock::now() < deadline) {
            h.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        h.Frame();
        EXPECT_EQ(h.LabelText("GameManager/CrossWindow/BigPromo/Name"), "Jardín de Palabras");
        ASSERT_NE(fake, nullptr);
        ASSERT_TRUE(h.TapObject("GameManager/CrossWindow/BigPromo"));
        ASSERT_EQ(order.size(), 1u);
        EXPECT_EQ(order[0], "told, open https://apps.mentis-studio.com/store/details?id=com.mentis.wordgarden");
        EXPECT_FALSE(gm->CrossWindow->activeSelf());
    }
    Corvane::AdsManager::ClearBackEnds();
    engine::Application::resetForTests();
}
