// Scene changes through the hub's fade, and the splash that opens the app.
#include "core/AnimationFunctions.h"
#include "core/AudioManager.h"
#include "core/SplashAnimFunctions.h"
#include "core/SplashScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "services/ads/AdsManager.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using Calls = std::vector<std::string>;

// Every test but the splash one works on a hub that survives scene loads, so a GameManager pointer
// taken after LaunchScene stays usable across them. LaunchScene empties the service log after the
// first load, so services.calls holds just what the test itself set off. The hub's fade runs on
// harness time, so nothing happens between steps until Frame or Seconds is called.
class SceneChange : public HubLaunches {
protected:
    const std::string& scene() { return harness->engine().activeScene(); }
    // Needs a live hub: Instance is null while the splash is on screen, so this can't be called
    // there.
    GameObject* fade() { return GameManager::Instance->ChangeSceneFade.get(); }
};

TEST_F(SceneChange, FadeCoversDestroysTheBannerThenLoadsAndSwitchesItselfOff) {
    LaunchScene("MainMenu");
    GameManager* gm = GameManager::Instance;
    harness->Frame();
    gm->CambiarEscena("TapColors");
    ASSERT_TRUE(fade()->activeSelf());
    harness->Frame();
    // While it is on, the fade takes every tap.
    const engine::Vec2 centre = engine::Canvas::ScreenSize() * 0.5f;
    engine::Graphic* hit = engine::EventSystem::current()->Raycast(centre);
    ASSERT_NE(hit, nullptr);
    // The tap lands on the fade's child, not on the object that is switched on and off, hence the
    // lookup by child name.
    EXPECT_EQ(hit->gameObject(), fade()->FindChild("Image"));

    // Stops just short of the load. The log is still empty here, so the banner goes at the load
    // and not when the change is requested.
    harness->Seconds(kFadeLoadTime - 0.1f);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_TRUE(services.calls.empty());
    harness->Seconds(0.1f);
    EXPECT_EQ(scene(), "TapColors");
    EXPECT_EQ(services.calls, (Calls{"destroyBanner", "unload:MainMenu", "load:TapColors"}));
    EXPECT_EQ(harness->Find("MainMenuMarker"), nullptr);
    EXPECT_NE(harness->Find("TapColorsMarker"), nullptr);
    // TapColors builds a hub object too. The old pointer must win, or state held by the running
    // hub would be lost at each change.
    EXPECT_EQ(GameManager::Instance, gm);  // the scene's own copy removed itself
    EXPECT_TRUE(fade()->activeSelf());

    // The fade outlasts the load. Only the rest of its length is left to step, because
    // kFadeLoadTime has already passed.
    harness->Seconds(kFadeLength - kFadeLoadTime);
    EXPECT_FALSE(fade()->activeSelf());
    EXPECT_EQ(engine::EventSystem::current()->Raycast(centre), nullptr);

    // A second change on the same hub shows that the fade can start again after switching itself
    // off.
    gm->PressHomeButton();
    harness->Seconds(kFadeLength + 0.05f);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(fade()->activeSelf());
}

TEST_F(SceneChange, GoingHomeFromADailyGameEndsDailyMode) {
    LaunchScene("MainMenu");
    GameManager* gm = GameManager::Instance;
    gm->modoDailyChallengue = true;
    gm->CambiarEscena("TapColors");  // the run's next game keeps the mode
    EXPECT_TRUE(gm->modoDailyChallengue);
    // Lets the first fade end, so the home press below starts a change of its own instead of
    // replacing a pending target. The flag is checked with no time stepped after the press, so it
    // must be cleared in the call itself.
    harness->Seconds(kFadeLength + 0.05f);
    gm->PressHomeButton();  // a game's Home or back key in the run
    EXPECT_FALSE(gm->modoDailyChallengue);
}

TEST_F(SceneChange, RequestsDuringAFade) {
    struct Case {
        const char* name;
        float secondRequestAt;  // seconds after the first request
        Calls expected;
    };
    const Case cases[] = {
        // Before the load the new target replaces the old one.
        {"same frame", 0, {"destroyBanner", "unload:MainMenu", "load:DailyChallenge"}},
        {"before load", kFadeLoadTime - 0.1f, {"destroyBanner", "unload:MainMenu", "load:DailyChallenge"}},
        // After the load it waits for the fade to end, then runs a fade of its own.
        {"after load",
         kFadeLoadTime + 0.1f,
         {"destroyBanner", "unload:MainMenu", "load:TapColors", "destroyBanner", "unload:TapColors",
          "load:DailyChallenge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine and an empty log, so calls from the case before can't leak
        // into the comparison.
        LaunchScene("MainMenu");
        GameManager* gm = GameManager::Instance;
        gm->CambiarEscena("TapColors");
        // With 0 no frame runs at all, which puts both requests in the same frame.
        if (c.secondRequestAt > 0) harness->Seconds(c.secondRequestAt);
        gm->CambiarEscena("DailyChallenge");
        // Long enough for two whole fades. "after load" needs that, since its second fade starts
        // only when the first ends; in the other cases the spare time would expose an unwanted
        // second load.
        harness->Seconds(2 * kFadeLength + 0.2f);
        EXPECT_EQ(scene(), "DailyChallenge");
        EXPECT_EQ(services.calls, c.expected);
        EXPECT_FALSE(fade()->activeSelf());
        EXPECT_TRUE(gm->queuedScene().empty());
    }
}

TEST_F(SceneChange, UnknownSceneLeavesTheAppWhereItIs) {
    LaunchScene("MainMenu");
    GameManager::Instance->CambiarEscena("NoSuchGame");
    harness->Seconds(kFadeLength + 0.1f);
    EXPECT_EQ(scene(), "MainMenu");
    // The marker belongs to the menu scene, so finding it shows that the scene's objects were kept
    // and not just its name.
    EXPECT_NE(harness->Find("MainMenuMarker"), nullptr);
    EXPECT_FALSE(fade()->activeSelf());
}

TEST_F(SceneChange, BannerShownInAGameIsGoneAfterReturningHome) {
    HubServices::Reset();  // the live ad layer this time
    LaunchScene("TapColors");
    // Read again after the game scene has unloaded, so the test relies on this object outliving
    // that scene.
    auto* ads = GameObject::Create("Ads")->AddComponent<Corvane::AdsManager>();
    GameManager* gm = GameManager::Instance;
    gm->_timeLeftToShowAds = -1;  // past the first minutes of use
    gm->MostrarBanner(true);
    ASSERT_EQ(ads->CurrentBanner(), Corvane::BannerType::NORMAL);
    // Starts as NORMAL, so the check for NONE fails if the unload handler never runs. Sampling at
    // the unload proves that the banner went before the scene did, which the final state alone
    // would not show.
    Corvane::BannerType atUnload = Corvane::BannerType::NORMAL;
    harness->engine().sceneUnloading.Subscribe([&](const std::string&) { atUnload = ads->CurrentBanner(); });
    gm->PressHomeButton();
    harness->Seconds(kFadeLength);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(atUnload, Corvane::BannerType::NONE);
    EXPECT_EQ(ads->CurrentBanner(), Corvane::BannerType::NONE);
}

TEST_F(SceneChange, FadeSoundEventsFollowTheSwitchAndTheMuteFlag) {
    LaunchScene("MainMenu");
    auto* relay = fade()->GetComponent<AnimationFunctions>();
    auto* own = fade()->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(relay && own && relay->sound);

    // With the sound switch off, PlaySound stays silent but PlaySoundAlways still plays.
    AudioManager::Instance->SetVolume(false);
    relay->PlaySound();
    EXPECT_FALSE(own->isPlaying());
    relay->PlaySoundAlways();
    EXPECT_TRUE(own->isPlaying());
    relay->StopSound();
    EXPECT_FALSE(own->isPlaying());

    AudioManager::Instance->SetVolume(true);
    // The flag works once: the PlaySound call it silences also clears it, so the next call is
    // heard.
    relay->muteSound = true;
    relay->PlaySound();
    EXPECT_FALSE(own->isPlaying());
    EXPECT_FALSE(relay->muteSound);
    relay->PlaySound();
    EXPECT_TRUE(own->isPlaying());

    // This path goes through the AudioManager, which ends up holding one effect source.
    relay->PlaySoundFromAudioManager();
    EXPECT_EQ(AudioManager::Instance->fxSources_.size(), 1u);
}

TEST_F(SceneChange, SplashSoundAndHandOverToTheMenu) {
    struct Case {
        const char* name;
        int launched;       // -1: key missing
        int soundAndMusic;  // -1: key missing
        bool heard;
    };
    // A missing switch means different things: without "Launched" it is a first run and the sound
    // plays, but once "Launched" is stored a missing "SoundAndMusic" counts as off.
    const Case cases[] = {
        {"fresh install", -1, -1, true},
        {"sound on", 1, 1, true},
        {"sound off", 1, 0, false},
        {"switch never stored", 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one data folder, so what the previous launch stored has to be wiped
        // first.
        Stored([&](engine::Prefs& p) {
            p.DeleteAll();
            if (c.launched >= 0) p.SetInt("Launched", c.launched);
            if (c.soundAndMusic >= 0) p.SetInt("SoundAndMusic", c.soundAndMusic);
        });
        LaunchScene("Splash", [](engine::Engine& e) { e.RegisterScene("Splash", BuildSplashScene); });
        EXPECT_EQ(GameManager::Instance, nullptr);
        auto* relay = harness->Find("Canvas/Logo")->GetComponent<SplashAnimFunctions>();
        ASSERT_TRUE(relay && relay->AS && relay->AS->clip());
        // Loading the scene must not start the clip. It begins at kSplashSoundTime, which the next
        // step passes by 0.05 s.
        EXPECT_FALSE(relay->AS->isPlaying());
        harness->Seconds(kSplashSoundTime + 0.05f);
        EXPECT_EQ(relay->AS->isPlaying(), c.heard);
        harness->Seconds(kSplashLength - kSplashSoundTime);
        EXPECT_EQ(scene(), "MainMenu");
        EXPECT_TRUE(services.calls.empty() || services.calls[0] != "destroyBanner");  // no fade, no banner call
        ASSERT_NE(GameManager::Instance, nullptr);
        // Ends this launch before the next case writes its entries. LaunchScene would end it only
        // after that, and anything saved on the way out would land on top of them.
        Quit();
    }
}

}  // namespace
}  // namespace mentis::test
