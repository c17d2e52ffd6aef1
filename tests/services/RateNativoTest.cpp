// Rating: the review flow's outcomes, the focus rule and the store-page fallback.
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/promo/RateNativo.h"

using servicetest::ServiceFixture;

namespace {

constexpr const char* kPrefix = "https://store.example.test/details?id=";

// Store pages are recorded in a list instead of being opened, and the review flow follows a
// script. Without a script the flow behaves as on the desktop, where the request fails at once.
class ServiceRating : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        mentis::AppSettings::Set(mentis::AppSettings().setStorePagePrefix(kPrefix));
        engine::Application::setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        sdk::ReviewFlow::SetScriptForTests(std::nullopt);
    }
    void TearDown() override {
        // The script is shared by the whole program and would otherwise decide the outcome in a
        // later case.
        sdk::ReviewFlow::SetScriptForTests(std::nullopt);
        ServiceFixture::TearDown();
    }
    RateNativo* create() { return engine::GameObject::Create("Rate")->AddComponent<RateNativo>(); }
    void script(bool requestOk, bool launchOk) { sdk::ReviewFlow::SetScriptForTests({{requestOk, launchOk}}); }
    // Ticks until the launch has completed and the grace wait has begun.
    void tickPastLaunch() {
        ASSERT_TRUE(tickUntil([] { return sdk::ReviewFlow::launchCountForTests() == 1; }, 0.01f));
        // The launch is counted before its completion is handled, so one more tick is needed
        // before the wait can be measured.
        engine.Tick(0.01f);
    }
    std::string storePage() const { return kPrefix + engine::Application::identifier(); }

    std::vector<std::string> opened;
};

}  // namespace

TEST_F(ServiceRating, OnDesktopTheRequestFailsAndTheStorePageOpensAtOnce) {
    create()->Rate();
    // No tick has run, so the page must be opened inside the Rate call itself.
    EXPECT_EQ(opened, std::vector<std::string>{storePage()});
    EXPECT_EQ(sdk::ReviewFlow::launchCountForTests(), 0);
}

TEST_F(ServiceRating, FailedStepOpensTheStorePageOnItsCompletion) {
    struct Case {
        bool requestOk;
        int launches;
    };
    // The first row fails at the request and never reaches the launch; the second passes the
    // request and fails at the launch, hence one launch.
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        opened.clear();
        script(c.requestOk, false);
        create()->Rate();
        EXPECT_TRUE(opened.empty());  // the store answers later
        ASSERT_TRUE(tickUntil([&] { return !opened.empty(); }, 0.01f)) << c.requestOk;
        EXPECT_EQ(opened, std::vector<std::string>{storePage()});
        EXPECT_EQ(sdk::ReviewFlow::launchCountForTests(), c.launches);
        // 40 ticks of 0.01 s make 0.4 s, longer than the quarter-second wait, so a fallback that
        // also ran after the failure would open a second page.
        for (int i = 0; i < 40; ++i) engine.Tick(0.01f);
        EXPECT_EQ(opened.size(), 1u);
        // A living instance would make the next row's component remove itself.
        engine::GameObject::Destroy(RateNativo::Instance()->gameObject());
    }
}

TEST_F(ServiceRating, ShownDialogTakesTheFocusAndNoStorePageOpens) {
    script(true, true);
    auto* rate = create();
    rate->Rate();
    tickPastLaunch();
    // Losing the focus within the wait is taken as the sign that the dialog appeared, and it
    // cancels the fallback.
    engine.SetFocus(false);
    for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
    engine.SetFocus(true);
    // Another full second after the focus returns shows that the fallback was cancelled and not
    // just put off.
    for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(rate->fallbackPending());
}

TEST_F(ServiceRating, DialogThatNeverAppearsFallsBackAQuarterSecondAfterTheLaunchInRealTime) {
    script(true, true);
    engine::Time::setTimeScale(0);  // a paused game clock must not hold the fallback back
    create()->Rate();
    tickPastLaunch();
    // 0.2 s is still inside the wait; the next 0.1 s brings it to 0.3 s, past 0.25 s, and the page
    // opens.
    engine.Tick(0.2f);
    EXPECT_TRUE(opened.empty());
    engine.Tick(0.1f);
    EXPECT_EQ(opened, std::vector<std::string>{storePage()});
}

TEST_F(ServiceRating, NewRateAfterAFocusLossWantsTheFallbackAgain) {
    script(true, true);
    auto* rate = create();
    rate->Rate();
    tickPastLaunch();
    engine.SetFocus(false);
    engine.SetFocus(true);
    for (int i = 0; i < 40; ++i) engine.Tick(0.02f);
    ASSERT_TRUE(opened.empty());

    sdk::ReviewFlow::SetScriptForTests({{true, true}});
    rate->Rate();
    // The focus loss belonged to the first Rate call. A new call must forget it, or a dialog that
    // fails to appear would leave the player with nothing.
    EXPECT_TRUE(rate->fallbackPending());
    tickPastLaunch();
    // 20 ticks of 0.02 s make 0.4 s without a focus loss, enough for the second call's fallback to
    // open its page.
    for (int i = 0; i < 20; ++i) engine.Tick(0.02f);
    EXPECT_EQ(opened.size(), 1u);
}

// The fall-back always has a store page to open, even when the settings give no usable prefix.
TEST_F(ServiceRating, WithoutAUsablePrefixThePlatformStorePageOpens) {
    // A prefix with a script scheme or plain http is not used, and the page address is built from
    // the platform's market scheme instead.
    for (const char* prefix : {"", "javascript:alert(1)//", "http://plain.example.test/?id="}) {
        SCOPED_TRACE(prefix);
        opened.clear();
        mentis::AppSettings::Set(mentis::AppSettings().setStorePagePrefix(prefix));
        auto* rate = create();
        rate->Rate();  // the desktop store fails at once
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], "market://details?id=" + engine::Application::identifier());
        engine::GameObject::Destroy(rate->gameObject());
        // Lets the destruction finish before the next row creates its own instance.
        engine.Tick(0.016f);
    }
}

TEST_F(ServiceRating, SecondInstanceRemovesItself) {
    auto* first = create();
    auto* go = engine::GameObject::Create("Other");
    go->AddComponent<RateNativo>();
    EXPECT_EQ(RateNativo::Instance(), first);
    // The later component is gone without a tick, while the game object it was added to stays.
    EXPECT_EQ(go->GetComponent<RateNativo>(), nullptr);
}
