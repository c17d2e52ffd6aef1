// The banner of the AdMob back-end: one view at a time, retried after a failed load, reset with the
// new tier's unit id on a phase change, destroyed on every scene load, late events of a destroyed
// view ignored, and its height as a fraction of the screen.
#include "AdmobFixture.h"
#include "core/AnimationFunctions.h"
#include "engine/platform/Application.h"

using namespace servicetest;
using Corvane::AdFormat;

namespace {

using AdmobBanner = AdmobFixture;

TEST_F(AdmobBanner, AWishBeforeTheStartIsServedWhenTheStartCompletes) {
    sdk->script.Script("Start", ScriptedAnswer::Success().held());
    startWith({"useBanner"});
    backEnd->ShowBanner(false);
    EXPECT_EQ(said("Banner ENABLED"), 1);
    EXPECT_EQ(said("SDK not initialized. Show banner cancelled"), 1);
    EXPECT_TRUE(sdk->banners.empty());
    sdk->script.ReleaseHeld();
    frames(3);
    ASSERT_EQ(sdk->banners.size(), 1u);
    EXPECT_TRUE(backEnd->IsBannerShowing());
    EXPECT_TRUE(sdk->lastBanner()->showing);
}

TEST_F(AdmobBanner, NotUsedBannersAreRefusedAndTakeNoSpace) {
    startWith({});
    backEnd->ShowBanner(true);
    EXPECT_EQ(said("Not using banners. Show banner cancelled"), 1);
    EXPECT_FALSE(backEnd->ShouldShowBanner());
    EXPECT_EQ(backEnd->GetBannerHeight(), 0.f);
}

TEST_F(AdmobBanner, AFailedLoadIsRetriedAfterItsWaitOnceNoLoadIsOutstanding) {
    sdk->script.Script("BannerLoad", ScriptedAnswer::Failure(2, "no fill"));
    startWith({"useBanner"});
    ads->ShowBanner(false);
    frame();
    EXPECT_EQ(said("[Banner.OnFailedToLoadEvent]: Code 2: no fill"), 1);
    EXPECT_EQ(said("Banner temporarily DISABLED"), 1);
    EXPECT_EQ(sdk->registry->liveBanners, 0);
    wait(59.5);
    EXPECT_EQ(sdk->banners.size(), 1u);
    wait(1.5);
    ASSERT_EQ(sdk->banners.size(), 2u);
    EXPECT_EQ(sdk->lastBanner()->unitId, "banner-normal");
    EXPECT_TRUE(backEnd->IsBannerShowing());

    // A failed refresh of the banner on screen leaves it there and starts no retry.
    sdk->lastBanner()->FailLoad(2, "no fill");
    wait(65);
    EXPECT_TRUE(backEnd->IsBannerShowing());
    EXPECT_EQ(sdk->banners.size(), 2u);
}

TEST_F(AdmobBanner, TheRetryWaitsForAnOutstandingLoadAndStopsWhenTheBannerIsUnwanted) {
    sdk->script.Script("BannerLoad", ScriptedAnswer::Failure(2, "no fill"));
    sdk->script.Script("Load:Rewarded", ScriptedAnswer::Success());
    sdk->script.Script("Load:Rewarded", ScriptedAnswer::Success().held());
    startWith({"useBanner", "useRewarded"});
    ASSERT_TRUE(backEnd->IsRewardedAdLoaded());
    ads->ShowBanner(false);
    frame();
    ASSERT_EQ(said("Banner temporarily DISABLED"), 1);
    wait(10);
    ads->ShowRewarded();
    sdk->lastAd(Format::Rewarded)->Close();  // the next rewarded ad is asked for at once, and held
    frames(2);
    ASSERT_EQ(sdk->loadsOf(Format::Rewarded), 2);
    wait(55);
    EXPECT_EQ(sdk->banners.size(), 1u);  // the wait is over, but a load is outstanding
    sdk->script.ReleaseHeld();
    wait(2);
    EXPECT_EQ(sdk->banners.size(), 2u);

    sdk->script.Script("BannerLoad", ScriptedAnswer::Failure(2, "no fill"));
    ads->HideBanner();
    ads->ShowBanner(false);
    frame();
    ASSERT_EQ(sdk->banners.size(), 3u);
    ads->HideBanner();  // during the retry wait
    wait(70);
    EXPECT_EQ(sdk->banners.size(), 3u);
}

TEST_F(AdmobBanner, DestroyingTheBannerFreesTheLoadSlotAndSilencesItsLateEvents) {
    sdk->script.SetDefault("BannerLoad", ScriptedAnswer::Success().never());
    startWith({"useBanner", "useInterstitial"});
    frames(2);
    ASSERT_TRUE(backEnd->IsInterstitialAdLoaded());
    ads->ShowBanner(false);
    frame();
    auto first = sdk->lastBanner();
    ads->DestroyBanner();
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(sdk->registry->liveBanners, 0);

    // Full-screen loads go on: the next interstitial is asked for once the shown one has closed.
    ads->ShowInterstitialAd();
    sdk->lastAd(Format::Interstitial)->Close();
    frames(3);
    EXPECT_EQ(sdk->loadsOf(Format::Interstitial), 2);

    ads->ShowBanner(false);
    frame();
    ASSERT_EQ(sdk->banners.size(), 2u);
    first->Loaded();  // a late answer of the destroyed view
    first->Click();
    frame();
    EXPECT_FALSE(backEnd->IsBannerShowing());
    EXPECT_FALSE(sdk->lastBanner()->showing);
    EXPECT_EQ(said("[Banner.OnLoadedEvent]"), 0);
    sdk->lastBanner()->Loaded();
    frame();
    EXPECT_TRUE(backEnd->IsBannerShowing());
}

TEST_F(AdmobBanner, ABannerLoadWithNoAnswerIsGivenUpAndRetried) {
    sdk->script.Script("BannerLoad", ScriptedAnswer::Success().never());
    startWith({"useBanner"});
    ads->ShowBanner(false);
    wait(61);
    EXPECT_EQ(said("[Banner.OnFailedToLoadEvent]: no answer from the SDK in time; request given up"), 1);
    EXPECT_EQ(sdk->registry->liveBanners, 0);
    wait(61);
    EXPECT_EQ(sdk->banners.size(), 2u);
    EXPECT_TRUE(backEnd->IsBannerShowing());
}

TEST_F(AdmobBanner, APhaseChangeAsksAgainWithTheNewTiersUnitId) {
    sdk->script.SetDefault("BannerLoad", ScriptedAnswer::Success().never());
    startWith({"useBanner"}, 195);  // high tier until 200 played seconds
    ads->ShowBanner(false);
    frame();
    ASSERT_EQ(sdk->banners.size(), 1u);
    EXPECT_EQ(sdk->lastBanner()->unitId, "banner-high");
    wait(10);  // the phase clock ticks: medium tier; the banner that has not come up is reset
    ASSERT_EQ(ads->CurrentAdPhase(), Corvane::AdPhase::MEDIUM_CPM);
    EXPECT_TRUE(sdk->banners[0]->destroyed);
    wait(11);
    ASSERT_EQ(sdk->banners.size(), 2u);
    EXPECT_EQ(sdk->lastBanner()->unitId, "banner-medium");
    EXPECT_EQ(sdk->registry->liveBanners, 1);
}

TEST_F(AdmobBanner, ASceneLoadLeavesNoBannerBehind) {
    engine.RegisterScene("Next", [] {});
    startWith({"useBanner"});
    ads->ShowBanner(false);
    frame();
    ASSERT_TRUE(backEnd->IsBannerShowing());
    auto shown = sdk->lastBanner();
    auto* fade = engine::GameObject::Create("Fade")->AddComponent<mentis::AnimationFunctions>();
    fade->sceneToGo = "Next";
    fade->GoToScene();
    frames(2);
    EXPECT_FALSE(backEnd->IsBannerShowing());
    EXPECT_FALSE(backEnd->ShouldShowBanner());
    EXPECT_TRUE(shown->destroyed);
    EXPECT_EQ(sdk->registry->liveBanners, 0);
    shown->Loaded();  // a refresh of the old view that was on its way
    frame();
    EXPECT_FALSE(backEnd->IsBannerShowing());
    EXPECT_EQ(sdk->registry->liveBanners, 0);
}

TEST_F(AdmobBanner, RequestExtrasFollowPositionAndChildDirectedSetting) {
    nlohmann::json a = adsSettings();
    a["useBanner"] = true;
    a["tagForChildDirectedTreatment"] = true;
    start(a);
    ads->m_admobBannerPosition = Corvane::BannerPosition::TOP;
    ads->ShowBanner(true);
    frame();
    ASSERT_EQ(sdk->banners.size(), 1u);
    const auto& extras = sdk->lastBanner()->loads.at(0).extras;
    EXPECT_EQ(extras.at("collapsible"), "top");
    EXPECT_EQ(extras.at("npa"), "1");
    EXPECT_EQ(sdk->lastBanner()->position, Corvane::BannerPosition::TOP);
    EXPECT_TRUE(sdk->settings && sdk->settings->childDirected);

    // A collapsible wish while a banner runs changes the wish only.
    ads->ShowBanner(false);
    EXPECT_EQ(said("Banner already requested (banner system running). Show banner cancelled"), 1);
    EXPECT_EQ(backEnd->GetCurrentBanner(), Corvane::BannerType::NORMAL);
    EXPECT_EQ(sdk->banners.size(), 1u);
}

TEST_F(AdmobBanner, HeightIsAFractionOfTheScreen) {
    startWith({"useBanner"});
    struct Case {
        int height;
        float dpi;
        Corvane::AdmobBannerSize size;
        float fraction;
    };
    const Case cases[] = {
        {1920, 480, Corvane::AdmobBannerSize::BANNER, 50.f * 3 / 1920},
        {1920, 480, Corvane::AdmobBannerSize::ADAPTIVE, 90.f * 3 / 1920},
        {1200, 480, Corvane::AdmobBannerSize::ADAPTIVE, 0.15f},  // capped
        {1200, 480, Corvane::AdmobBannerSize::BANNER, 50.f * 3 / 1200},  // not capped
    };
    engine::ScreenInfo& screen = engine::Application::screen();
    const engine::ScreenInfo saved = screen;
    for (const Case& c : cases) {
        screen.width = 1080;
        screen.height = c.height;
        screen.dpi = c.dpi;
        ads->m_admobBannerSize = c.size;
        EXPECT_FLOAT_EQ(backEnd->GetBannerHeight(), c.fraction) << c.height << " px";
    }
    for (auto [height, dp] : {std::pair{1200, 32}, {1201, 50}, {2160, 50}, {2161, 90}}) {
        screen.height = height;
        screen.dpi = 480;
        EXPECT_EQ(backEnd->CalculateSmartBannerHeightDP(), dp) << height << " px";
    }
    screen = saved;
}

TEST_F(AdmobBanner, ShutDownReleasesEveryAdObject) {
    startWith({"useBanner", "useInterstitial", "useRewarded"});
    ads->ShowBanner(false);
    frames(5);
    ASSERT_EQ(sdk->liveAds(), 3);
    backEnd->ShutDown();
    EXPECT_EQ(sdk->liveAds(), 0);
    EXPECT_FALSE(backEnd->ShouldShowBanner());
}

}  // namespace
