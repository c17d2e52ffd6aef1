// The house-ad screens: the interstitial's close waits for its delay, a rewarded ad grants its
// reward only when watched to the end, an app-open ad lets the player on after its delay; each
// reports open first and close once; the banner strip takes its share of the screen's height.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "services/sdk/local/HouseBannerView.h"
#include "services/sdk/local/OverlayWidgets.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using sdk::local::FullScreenKind;
using sdk::local::HouseAdScreen;

// Opens house-ad screens with fixed delays, moves engine time forward in small frames, and
// compares the events heard with an expected sequence. The listener appends to a Heard owned by
// the test, so order and repeats both show. The tests end a screen by its close call, by the
// Escape key, by dismissal or by destroying its object, and look for a single close report. The
// banner test follows a strip from creation through a scene load to its own Destroy.
class HouseAdScreens : public servicetest::ServiceFixture {
protected:
    struct Heard {
        std::vector<std::string> events;
    };
    HouseAdScreen* open(FullScreenKind kind, Heard& heard) {
        sdk::local::LocalAdSettings s;
        s.interstitialCloseDelaySeconds = 5;
        s.rewardedWatchSeconds = 15;
        s.appOpenCloseDelaySeconds = 2;
        sdk::local::FullScreenListener l;
        // The callbacks keep a reference to the caller's Heard, so it must live until the screen
        // has reported its close.
        l.opened = [&heard] { heard.events.push_back("opened"); };
        l.impression = [&heard] { heard.events.push_back("impression"); };
        l.clicked = [&heard] { heard.events.push_back("clicked"); };
        l.rewarded = [&heard] { heard.events.push_back("rewarded"); };
        l.closed = [&heard] { heard.events.push_back("closed"); };
        HouseAdScreen* screen = HouseAdScreen::Open(kind, sdk::local::HouseAds()[0], s, std::move(l));
        // Callers look at the events and the overlay count straight after open(), so one frame
        // runs before it returns.
        engine.Tick(0.016f);
        return screen;
    }
    void wait(float seconds) {
        // Adding 0.1f repeatedly is inexact and may run one step more than asked, so the close
        // times below stay at least 0.2 s from their delay: 5.2 against 5, or 1.5 against 2.
        for (float t = 0; t < seconds; t += 0.1f) engine.Tick(0.1f);
    }
    bool screenOpen() { return engine.FindObjectOfType<HouseAdScreen>() != nullptr; }
};

TEST_F(HouseAdScreens, EachKindClosesOnlyOnceItsDelayIsOverAndGrantsTheRewardOnlyWhenWatched) {
    struct Case {
        const char* name;
        FullScreenKind kind;
        float closeAt;  // seconds after opening
        std::vector<std::string> heard;
    };
    const std::vector<std::string> shown = {"opened", "impression"};
    // The 15 s watch time gates the reward and not the close: left at 3 s, a rewarded ad still
    // reports closed, only without rewarded. The other two kinds ignore a close before their
    // delay.
    const Case cases[] = {
        {"interstitial before its delay", FullScreenKind::Interstitial, 4.5f, {"opened", "impression"}},
        {"interstitial after its delay", FullScreenKind::Interstitial, 5.2f, {"opened", "impression", "closed"}},
        {"rewarded left early", FullScreenKind::Rewarded, 3.f, {"opened", "impression", "closed"}},
        {"rewarded watched", FullScreenKind::Rewarded, 15.3f, {"opened", "impression", "rewarded", "closed"}},
        {"app-open before its delay", FullScreenKind::AppOpen, 1.5f, {"opened", "impression"}},
        {"app-open after its delay", FullScreenKind::AppOpen, 2.2f, {"opened", "impression", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        HouseAdScreen* screen = open(c.kind, heard);
        EXPECT_EQ(heard.events, shown);
        EXPECT_EQ(sdk::local::OpenOverlays(), 1);
        wait(c.closeAt);
        // Close may destroy the screen during the next frame. The reference then gives null, where
        // the raw pointer would dangle at the Dismiss below.
        engine::Ref<HouseAdScreen> ref(screen);
        if (HouseAdScreen* s = ref.get()) s->Close();
        engine.Tick(0.016f);
        EXPECT_EQ(heard.events, c.heard);
        const bool closed = !c.heard.empty() && c.heard.back() == "closed";
        EXPECT_EQ(screenOpen(), !closed);
        // Rows that closed too early still have their screen open, so it is dismissed here. After
        // that every row must have exactly one closed event, whichever way it ended.
        if (HouseAdScreen* s = ref.get()) s->Dismiss();
        engine.Tick(0.016f);
        EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "closed"), 1);
        EXPECT_EQ(sdk::local::OpenOverlays(), 0);
    }
}

TEST_F(HouseAdScreens, TheBackKeyClosesLikeTheCloseButtonAndAClickLeavesTheAdOpen) {
    Heard heard;
    HouseAdScreen* screen = open(FullScreenKind::Interstitial, heard);
    screen->Click();
    EXPECT_EQ(heard.events.back(), "clicked");
    auto back = [&] {
        // Press and release get a frame each, so the second back() is a new press and not a key
        // still held down.
        engine::Input::NewFrame();
        engine::Input::KeyDown(engine::KeyCode::Escape);
        engine.Tick(0.016f);
        engine::Input::NewFrame();
        engine::Input::KeyUp(engine::KeyCode::Escape);
        engine.Tick(0.016f);
    };
    back();
    EXPECT_TRUE(screenOpen()) << "closed before its delay";
    // With the three frames already run, this passes the 5 s close delay.
    wait(5.f);
    back();
    EXPECT_FALSE(screenOpen());
    EXPECT_EQ(heard.events.back(), "closed");
}

TEST_F(HouseAdScreens, AScreenTornDownFromOutsideStillReportsItsCloseOnce) {
    Heard heard;
    HouseAdScreen* screen = open(FullScreenKind::Rewarded, heard);
    // Goes round Close entirely. Hardly any of the 15 s has been watched, so closed must come
    // without rewarded.
    engine::GameObject::Destroy(screen->gameObject());
    engine.Tick(0.016f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"opened", "impression", "closed"}));
}

TEST_F(HouseAdScreens, BannerStripSpansTheWidthAtTheGivenHeightAndStaysUntilDestroyed) {
    int clicks = 0;
    auto* banner = sdk::local::HouseBannerView::Create(sdk::local::HouseAds()[1], 0.08f, false, [&] { ++clicks; });
    engine.Tick(0.016f);
    EXPECT_FALSE(banner->shown());
    banner->Show();
    engine.Tick(0.016f);
    EXPECT_TRUE(banner->shown());
    engine::GameObject* strip = banner->gameObject()->FindChild("Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->transform().anchorMin().y, 0.f);
    // The strip runs from 0 at the bottom to the 0.08 given to Create, that is 8 percent of the
    // height.
    EXPECT_FLOAT_EQ(strip->transform().anchorMax().y, 0.08f);
    EXPECT_EQ(strip->transform().anchorMax().x, 1.f);
    // Held as a reference that turns null on destruction, so the test can tell a banner that
    // survived the scene load from one that went with the old scene.
    engine::Ref<sdk::local::HouseBannerView> ref(banner);
    engine.RegisterScene("Other", [] {});
    engine.LoadScene("Other");
    engine.Tick(0.016f);
    ASSERT_NE(ref.get(), nullptr) << "a scene load is not the banner's owner";
    ref->Destroy();
    engine.Tick(0.016f);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
