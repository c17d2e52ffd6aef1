// Ad revenue of both networks reaches the attribution log as the ad manager relays it.
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdjustManager.h"
#include "services/sdk/AttributionService.h"

using namespace Corvane;
using servicetest::ServiceFixture;

namespace {
// Follows paid events from the ad manager's static events through AdjustManager into the
// attribution log on disk. The fixture resets the attribution service around each test and sets
// the data directory and app token before the component is created. The test then raises the
// events by hand, with no ad manager or network present, and reads the written lines back in
// order.
class ServiceAdRevenue : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        sdk::AttributionService::ResetForTests();
        AdjustManager::SetDataDir(dataDir);
        mentis::AppSettings::Set(mentis::AppSettings().setAdjustAppToken("revtoken77"));
    }
    void TearDown() override {
        sdk::AttributionService::ResetForTests();
        ServiceFixture::TearDown();
    }
};
}  // namespace

TEST_F(ServiceAdRevenue, BothNetworksAreRecorded) {
    auto* go = engine::GameObject::Create("Adjust");
    go->AddComponent<AdjustManager>();
    AdsManager::OnPaidEvent_Admob.Invoke({1500, "EUR"}, "SomeAdapter");
    AdsManager::OnPaidEvent_LevelPlay.Invoke({std::nullopt, "net", "unit", "place"});
    AdsManager::OnPaidEvent_LevelPlay.Invoke({0.25, "net", "", ""});
    auto lines = AdjustManager::ReadEventLog();
    ASSERT_EQ(lines.size(), 3u);
    const auto& admob = lines[0]["ad_revenue"];
    EXPECT_EQ(admob["source"], "admob_sdk");
    // The AdMob value is in millionths: 1500 / 1000000 = 0.0015.
    EXPECT_FLOAT_EQ(admob["revenue"].get<float>(), 0.0015f);
    EXPECT_EQ(admob["currency"], "EUR");
    const auto& lp = lines[1]["ad_revenue"];
    EXPECT_EQ(lp["source"], "ironsource_sdk");
    // An impression without a revenue is written as 0.0 rather than skipped, so three events still
    // give three lines.
    EXPECT_EQ(lp["revenue"].get<double>(), 0.0);
    // The LevelPlay events here carry no currency, and the line is written with USD.
    EXPECT_EQ(lp["currency"], "USD");
    EXPECT_EQ(lp["network"], "net");
    EXPECT_EQ(lp["unit"], "unit");
    EXPECT_EQ(lp["placement"], "place");
    EXPECT_EQ(lines[2]["ad_revenue"]["revenue"].get<double>(), 0.25);
    for (auto& l : lines) EXPECT_EQ(l.dump().find("revtoken77"), std::string::npos);

    // A removed wrapper is no longer called.
    engine::GameObject::Destroy(go);
    engine.Tick(0.016f);
    AdsManager::OnPaidEvent_Admob.Invoke({1, "EUR"}, "");
    EXPECT_EQ(AdjustManager::ReadEventLog().size(), 3u);
}
