// Ad pacing over launches, the rate prompt's answers, the outside links and the cross-promotion
// window's buttons.
#include <chrono>
#include <thread>

#include "core/AudioManager.h"
#include "engine/core/Time.h"
#include "services/config/AppSettings.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {
namespace {
using Calls = std::vector<std::string>;

class HubOutside : public HubLaunches {
protected:
    void SetUp() override {
        HubLaunches::SetUp();
        engine::Application::setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        AppSettings::Set(AppSettings::Parse(R"({"links": {
            "storePagePrefix": "https://store.example/details?id=",
            "developerPage": "https://store.example/dev/mentis",
            "facebook": "https://social.example/mentis",
            "instagram": "https://pictures.example/mentis"}})",
                                            "test settings"));
    }
    void TearDown() override {
        HubLaunches::TearDown();
        AppSettings::Reload();
    }
    // Asks for a banner and an interstitial at game-clock time t; returns what reached the ad layer.
    Calls AskAt(float t) {
        while (engine::Time::time() < t) harness->Frame();
        services.calls.clear();
        GameManager::Instance->MostrarBanner(true);
        GameManager::Instance->ShowInterstitial();
        return services.calls;
    }
    float StoredClock() const { return OnDisk().GetFloat("TimeLeftToShowAds", -99); }

    std::vector<std::string> opened;
};

TEST_F(HubOutside, AdClockSumsUseOverLaunchesAndOpensForGood) {
    const Calls none{};
    const Calls both{"showBanner", "showInterstitial"};

    Launch();
    EXPECT_EQ(AskAt(10), none);
    EXPECT_NEAR(StoredClock(), 290, 0.1f);  // written and saved at the request
    harness->engine().SetPaused(true);      // leaving the app while ads are held back
    EXPECT_EQ(services.calls, (Calls{"setAppPausedInternally"}));
    harness->engine().SetPaused(false);
    harness->Seconds(240);
    Quit();  // the use up to the quit counts too
    EXPECT_NEAR(StoredClock(), 50, 0.1f);

    Launch();
    EXPECT_NEAR(GameManager::Instance->_timeLeftToShowAds, 50, 0.1f);
    EXPECT_EQ(AskAt(40), none);
    EXPECT_EQ(AskAt(51), both);
    services.calls.clear();
    harness->engine().SetPaused(true);  // ads allowed: the return may show its app-open ad
    EXPECT_TRUE(services.calls.empty());
    harness->engine().SetPaused(false);
    AskAt(60);
    EXPECT_FLOAT_EQ(GameManager::Instance->_timeLeftToShowAds, -1);
    Quit();
    EXPECT_FLOAT_EQ(StoredClock(), -1);

    Launch();
    EXPECT_EQ(AskAt(0.1f), both);
    services.calls.clear();
    GameManager::Instance->MostrarBanner(false);
    EXPECT_EQ(services.calls, (Calls{"hideBanner"}));
}

TEST_F(HubOutside, RateWindowAnswers) {
    LaunchScene("MainMenu");
    GameManager* gm = GameManager::Instance;
    AudioManager* audio = AudioManager::Instance;
    engine::GameObject* window = gm->RateWindow.get();
    ASSERT_NE(window, nullptr);

    // Later: closed by a tap, not answered.
    gm->OpenRateWindow();
    harness->Frame();
    ASSERT_TRUE(harness->TapObject("GameManager/RateWindow/Panel/Close"));
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(OnDisk().GetInt("RateShown", 0), 0);
    harness->Seconds(1);
    // The button sound ends on the mixer's real clock; wait for it (bounded) so its source goes.
    for (int i = 0; i < 300 && !audio->fxSources_.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        harness->Frame();
    }
    ASSERT_TRUE(audio->fxSources_.empty());

    // Yes: answered and on disk before the user leaves for the store; two button sounds.
    int rateShownOnDiskAtRate = -1;
    HubServices s = HubServices::Get();
    s.rate = [&] {
        services.calls.push_back("rate");
        rateShownOnDiskAtRate = OnDisk().GetInt("RateShown");
    };
    HubServices::Set(s);
    gm->OpenRateWindow();
    EXPECT_TRUE(window->activeSelf());
    gm->PressYesRateWindow();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(audio->fxSources_.size(), 2u);
    EXPECT_EQ(services.calls, (Calls{"setAppPausedInternally", "rate"}));
    EXPECT_EQ(rateShownOnDiskAtRate, 1);

    // The older settings panel holds the store buttons back.
    services.calls.clear();
    gm->inSettings_ = true;
    gm->PressRateButton();
    gm->PressMoreGamesButton();
    EXPECT_TRUE(services.calls.empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(HubOutside, LinksTellTheAdLayerOnlyWhenTheyReallyLeave) {
    GameManager* gm = Launch();
    gm->PressMoreGamesButton();
    gm->OpenFacebookLink();
    gm->OpenInstagramLink();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/dev/mentis", "https://social.example/mentis",
                                                "https://pictures.example/mentis"}));
    EXPECT_EQ(services.count("setAppPausedInternally"), 3);
    Quit();

    // A settings file with a broken or missing link: nothing opens and nobody is told.
    AppSettings::Set(AppSettings::Parse(R"json({"links": {"developerPage": "http://plain.example",
                                                           "facebook": "javascript:alert(1)"}})json",
                                        "broken settings"));
    opened.clear();
    services.calls.clear();
    gm = Launch();
    gm->PressMoreGamesButton();
    gm->OpenFacebookLink();
    gm->OpenInstagramLink();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(services.count("setAppPausedInternally"), 0);
}

TEST_F(HubOutside, CrossPromotionButtonPicksItsEntrySafely) {
    struct Case {
        int entries;
        int bigIndex;
        const char* opens;  // nullptr: nothing
    };
    const Case cases[] = {
        {3, 0, "https://promo.example/2"},  // index 0 means the last entry
        {3, 2, "https://promo.example/1"},
        {3, 9, nullptr},
        {0, 0, nullptr},
        {0, 1, nullptr},
    };
    LaunchScene("MainMenu");
    GameManager* gm = GameManager::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, index " << c.bigIndex);
        gm->cressPromoButtons_.clear();
        for (int i = 0; i < c.entries; ++i)
            gm->cressPromoButtons_.push_back({.gameNameTextCode_ = "promo", .buttonImage_ = nullptr,
                                              .bigPromoImage_ = nullptr,
                                              .URL_android = "https://promo.example/" + std::to_string(i),
                                              .URL_iOS = ""});
        gm->bigCrossAdIndex_ = c.bigIndex;
        gm->CrossWindow->SetActive(true);
        opened.clear();
        gm->PressCrossWindow();
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{});
        EXPECT_FALSE(gm->CrossWindow->activeSelf());
    }
}

}  // namespace
}  // namespace mentis::test
