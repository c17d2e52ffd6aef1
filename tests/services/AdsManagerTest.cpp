// Ad manager without a back-end, in the phase without ads: the wanted banner, one sentence per
// refusal, and the one-instance rules.
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "services/ads/AdsManager.h"

using namespace Corvane;
using servicetest::ServiceFixture;

namespace {

class ServiceAds : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        sub = AdsManager::OnLogSent.Subscribe(
            [this](const std::string& text, AdLogContext ctx) { sent.emplace_back(text, ctx); });
    }
    void TearDown() override {
        AdsManager::OnLogSent.Unsubscribe(sub);
        ServiceFixture::TearDown();
    }
    AdsManager* create(const char* name = "Ads") { return engine::GameObject::Create(name)->AddComponent<AdsManager>(); }

    engine::Subscription sub;
    std::vector<std::pair<std::string, AdLogContext>> sent;
};

}  // namespace

TEST_F(ServiceAds, WantedBannerIsRecordedAndEveryRefusalSaysWhy) {
    struct Step {
        const char* what;
        std::function<void(AdsManager&)> call;
        BannerType wanted;
        const char* sentence;
        AdLogContext context;
    };
    const Step steps[] = {
        {"show normal", [](AdsManager& a) { a.ShowBanner(false); }, BannerType::NORMAL,
         "Banner not shown: no ads in this phase. Show banner cancelled, the wanted banner is kept",
         AdLogContext::BANNER},
        {"show collapsible", [](AdsManager& a) { a.ShowBanner(true); }, BannerType::COLLAPSIBLE,
         "Banner not shown: no ads in this phase. Show banner cancelled, the wanted banner is kept",
         AdLogContext::BANNER},
        {"interstitial keeps the wish", [](AdsManager& a) { a.ShowInterstitialAd(); }, BannerType::COLLAPSIBLE,
         "Interstitial not shown: no ads in this phase. Show interstitial cancelled", AdLogContext::INTERSTITIAL},
        {"hide", [](AdsManager& a) { a.HideBanner(); }, BannerType::NONE,
         "Banner not hidden: no ads in this phase. Hide banner cancelled", AdLogContext::BANNER},
        {"show again", [](AdsManager& a) { a.ShowBanner(false); }, BannerType::NORMAL,
         "Banner not shown: no ads in this phase. Show banner cancelled, the wanted banner is kept",
         AdLogContext::BANNER},
        {"destroy", [](AdsManager& a) { a.DestroyBanner(); }, BannerType::NONE,
         "Banner not destroyed: no ads in this phase. Destroy banner cancelled", AdLogContext::BANNER},
        {"rewarded is not held back by the phase, only by the missing network",
         [](AdsManager& a) { a.ShowRewarded(); }, BannerType::NONE,
         "Rewarded ad not shown: no ad network chosen yet. Show rewarded cancelled", AdLogContext::REWARDED},
    };
    auto* ads = create();
    EXPECT_EQ(ads->CurrentAdPhase(), AdPhase::NO_ADS);
    EXPECT_EQ(ads->CurrentBanner(), BannerType::NONE);
    for (const Step& s : steps) {
        sent.clear();
        clearLogs();
        s.call(*ads);
        EXPECT_EQ(ads->CurrentBanner(), s.wanted) << s.what;
        ASSERT_EQ(sent.size(), 1u) << s.what;
        EXPECT_EQ(sent[0].first, s.sentence) << s.what;
        EXPECT_EQ(sent[0].second, s.context) << s.what;
        EXPECT_EQ(countLogs(s.sentence), 1) << s.what;  // and on the console
    }
}

TEST_F(ServiceAds, WithoutBackEndNothingShowsAndTheRewardCallbackNeverRuns) {
    auto* ads = create();
    bool rewarded = false;
    ads->ShowRewarded([&] { rewarded = true; });
    ads->SetAppPausedInternally();
    for (int i = 0; i < 10; ++i) engine.Tick(0.1f);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(ads->GetBannerHeight(), 0.f);
    EXPECT_FALSE(ads->IsInterstitialAdLoaded());
    EXPECT_FALSE(ads->IsRewardedAdLoaded());
    EXPECT_FALSE(ads->IsBannerShowing());
    EXPECT_FALSE(ads->IsAdNetworkSelected());
    EXPECT_EQ(ads->GetSelectedAdNetwork(), std::nullopt);
    EXPECT_EQ(sent.size(), 1u);  // the rewarded refusal only; the pause mark is not a refusal
}

TEST_F(ServiceAds, SecondManagerRemovesItselfAndTheFirstOutlivesSceneLoads) {
    engine.RegisterScene("A", [this] { create("AdsInScene"); });
    engine.RegisterScene("B", [] {});
    engine.LoadSceneNow("A");
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);

    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<AdsManager>();
    EXPECT_EQ(other->GetComponent<AdsManager>(), nullptr);
    EXPECT_FALSE(other->destroyed());

    engine.LoadSceneNow("B");
    engine.Tick(0.016f);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_FALSE(first->destroyed());

    engine::GameObject::Destroy(first->gameObject());
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    AdsManager* next = create("Next");
    EXPECT_EQ(AdsManager::Instance(), next);
}
