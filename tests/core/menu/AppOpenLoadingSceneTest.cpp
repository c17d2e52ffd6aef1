// The menu as the start scene: with app-open ads on, a due launch is covered by the loading screen
// (taps stopped) until the wait ends; with them off (the shipped default) nothing covers the menu.
#include "core/menu/Ctrl_MainMenu.h"
#include "services/ads/AppOpenAdLoading.h"
#include "tests/core/menu/MenuTestSupport.h"

namespace mentis::test {
namespace {

class AppOpenStartScene : public MenuLaunches {};

TEST_F(AppOpenStartScene, DueLaunchIsCoveredUntilTheWaitEnds) {
    struct Case {
        const char* what;
        const char* ads;  // the settings' "ads" section
        bool covered;
    };
    const Case cases[] = {
        {"app-open ads off", R"({})", false},
        {"every launch due", R"({"useAppOpenAd": true, "appOpenAdFrequency": -1, "appOpenLoadingMaxSeconds": 2})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quit();
        Stored([](engine::Prefs& p) { p.SetInt("RateShown", 1); });  // no rate prompt over the menu
        AppSettings::Set(AppSettings::Parse(std::string(R"({"ads": )") + c.ads + "}", "test settings"));
        Open("MainMenu");
        EXPECT_EQ(harness->Active("AppOpenLoading/LoadingScreen"), c.covered);
        if (c.covered) {
            // The cover takes the tap: the settings stay closed.
            harness->TapObject("Canvas/Header/SettingsButton");
            harness->Frame();
            EXPECT_FALSE(Ctrl_MainMenu::Instance->settingsOpened);
            EXPECT_EQ(engine::Prefs::Global().GetInt(Corvane::AppOpenAdLoading::PP_TIMES_OPENED, -1), 0);
            harness->Seconds(2.2f);
            EXPECT_FALSE(harness->Active("AppOpenLoading/LoadingScreen"));
        }
        ASSERT_TRUE(harness->TapObject("Canvas/Header/SettingsButton"));
        harness->Frame();
        EXPECT_TRUE(Ctrl_MainMenu::Instance->settingsOpened);
    }
}

}  // namespace
}  // namespace mentis::test

namespace mentis::test {
namespace {

TEST_F(AppOpenStartScene, RatePromptWaitsForTheReleaseOfTheStart) {
    Stored([](engine::Prefs& p) {
        p.SetInt("Launched", 1);
        p.SetInt("Sessions", 4);
    });
    AppSettings::Set(AppSettings::Parse(
        R"({"ads": {"useAppOpenAd": true, "appOpenAdFrequency": -1, "appOpenLoadingMaxSeconds": 2}})", "test settings"));
    Open("MainMenu");
    harness->Seconds(1.5f);
    EXPECT_FALSE(harness->Active("GameManager/RateWindow"));  // not opened unseen under the screen
    harness->Seconds(0.7f);
    EXPECT_FALSE(harness->Active("AppOpenLoading/LoadingScreen"));
    EXPECT_FALSE(harness->Active("GameManager/RateWindow"));
    harness->Seconds(1.f);
    EXPECT_TRUE(harness->Active("GameManager/RateWindow"));
}

}  // namespace
}  // namespace mentis::test
