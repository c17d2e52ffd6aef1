// The app's one call that creates the services.
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "services/ServicesBootstrap.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/promo/RateNativo.h"

using Corvane::AdjustManager;
using Corvane::AdsManager;

using ServiceBootstrap = servicetest::ServiceFixture;

// Creates the services, compares the returned pointers with each class's own instance and checks
// that both event logs lie in the test's folder. A second creation must then give back the same
// object, and a scene load must leave the services in place; the empty scene is registered first
// for that load.
TEST_F(ServiceBootstrap, CreatesEachServiceOnceOnAPersistentObject) {
    engine.RegisterScene("A", [] {});
    auto made = mentis::ServicesBootstrap::Create(nullptr, dataDir);
    ASSERT_NE(made.object, nullptr);
    EXPECT_EQ(made.ads, AdsManager::Instance());
    EXPECT_EQ(made.analytics, FirebaseManager::Instance());
    EXPECT_EQ(made.attribution, AdjustManager::Instance());
    EXPECT_EQ(made.rating, RateNativo::Instance());
    EXPECT_EQ(FirebaseManager::EventLogFile(), dataDir / "analytics_events.jsonl");
    EXPECT_EQ(AdjustManager::EventLogFile(), dataDir / "attribution_events.jsonl");

    auto again = mentis::ServicesBootstrap::Create(nullptr, dataDir);
    EXPECT_EQ(again.object, made.object);
    EXPECT_EQ(again.analytics, made.analytics);

    engine.LoadSceneNow("A");
    // Polled through the pointer obtained before the load, so the component itself must have
    // survived it.
    EXPECT_TRUE(tickUntil([&] { return made.analytics->isFirebaseReady(); }));
    EXPECT_EQ(AdsManager::Instance(), made.ads);
}
