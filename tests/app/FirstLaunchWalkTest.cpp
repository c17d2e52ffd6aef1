// A fresh install in a European locale, played through the app's own scenes: the notice, the
// guided test's welcome, the guided PairsOfCards level, the stand-ins of the two games not built
// yet, and the last screens. A second launch shows neither the notice nor the test.
#include "app/SceneRegistry.h"
#include "core/guided/CustomExperienceStatic.h"
#include "tests/games/memory/PairsOfCards/PairsTestSupport.h"

namespace mentis::test {
namespace {
using CustomExperience::CustomExperienceState;
using CustomExperience::CustomExperienceStatic;

constexpr const char* kGuided = "Canvas/CustomExperience";

class FirstLaunchWalk : public PairsTest {
protected:
    void StartApp(const std::string& country) {
        Start(engine::testing::HarnessOptions::Logic());
        engine::Application::setLocaleCountryOverride(country);
        RegisterScenes(harness->engine());
        harness->engine().LoadSceneNow("MainMenu");
        harness->Frame();
    }
    void AwaitScene() { Settle(1.2f); }
    void TapScreenButton(const std::string& screen) {
        ASSERT_TRUE(Tap(std::string(kGuided) + "/" + screen + "/Button")) << screen;
    }
};

TEST_F(FirstLaunchWalk, NoticeGuidedPairsLevelStandInsAndTheLastScreens) {
    StartApp("ES");
    ASSERT_TRUE(Active("Canvas/GDPR/Window"));
    ASSERT_TRUE(Tap("Canvas/GDPR/Window/Accept"));
    EXPECT_EQ(engine::Prefs::Global().GetInt("GDPR_SHOWN"), 1);
    Settle(0.8f);
    TapScreenButton("Welcome");
    Settle(1);

    // Game 1: the real PairsOfCards opens on its guided level, Next moves the test on and goes home.
    TapScreenButton("Game1");
    AwaitScene();
    ASSERT_EQ(Scene(), "PairsOfCards");
    ASSERT_TRUE(CustomExperienceStatic::IsOnCustomExperienceMode());
    PlayLevelThrough();
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), CustomExperienceState::Game2);
    AwaitScene();
    ASSERT_EQ(Scene(), "MainMenu");
    harness->Frame();

    // Games 2 and 3 are stand-ins until they are built: their score-0 button ends their turn.
    for (const char* screen : {"Game2", "Game3"}) {
        SCOPED_TRACE(screen);
        Settle(1);
        TapScreenButton(screen);
        AwaitScene();
        ASSERT_TRUE(Tap("Canvas/Panel/ReportZero"));
        AwaitScene();
        ASSERT_EQ(Scene(), "MainMenu");
        harness->Frame();
    }
    EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), CustomExperienceState::WellDone);
    Settle(1);
    TapScreenButton("WellDone");
    Settle(6);
    EXPECT_EQ(harness->Find(kGuided), nullptr);
    EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), CustomExperienceState::Finished);

    // The next launch shows neither.
    harness->engine().LoadSceneNow("MainMenu");
    harness->Frame();
    EXPECT_FALSE(Active("Canvas/GDPR/Window"));
    EXPECT_FALSE(Active(kGuided));
}

// The back key belongs to the topmost window: under the notice and the guided screens it opens no
// exit prompt (none waiting hidden to appear when they close); with both gone the menu asks again.
TEST_F(FirstLaunchWalk, BackKeyUnderTheNoticeAndTheGuidedScreensOpensNoHiddenExitPrompt) {
    StartApp("ES");
    ASSERT_TRUE(Active("Canvas/GDPR/Window"));
    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_TRUE(Active("Canvas/GDPR/Window"));
    ASSERT_TRUE(Tap("Canvas/GDPR/Window/Accept"));
    Settle(0.8f);
    ASSERT_TRUE(Active(std::string(kGuided) + "/Welcome"));
    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_TRUE(Active(std::string(kGuided) + "/Welcome"));
    ASSERT_TRUE(Tap(std::string(kGuided) + "/Skip/Button"));
    Settle(3);
    ASSERT_EQ(harness->Find(kGuided), nullptr);
    EXPECT_FALSE(Active("Canvas/ExitPrompt"));
    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_TRUE(Active("Canvas/ExitPrompt"));
}

}  // namespace
}  // namespace mentis::test
