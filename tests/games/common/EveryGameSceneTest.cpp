// Every built game of the catalogue through the same scene fixture: its scene opens on the
// selector with its levels, its first run shows the tutorial, a level opens on the board with the
// camera's screen shape, and the back key leads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/world/Camera.h"
#include "games/GameList.h"
#include "games/common/AspectLayout.h"
#include "games/common/GameController.h"
#include "games/common/LevelButtonScript.h"
#include "tests/games/common/GameSceneFixture.h"

namespace mentis::test {
namespace {

// The test parameters are pointers into GameList(), so the list's storage has to outlast the test
// run.
std::vector<const games::GameDescriptor*> BuiltGames() {
    std::vector<const games::GameDescriptor*> built;
    for (const games::GameDescriptor& d : games::GameList())
        if (d.build) built.push_back(&d);
    return built;
}

class EveryGameSceneTest : public GameSceneFixture<::testing::TestWithParam<const games::GameDescriptor*>> {
protected:
    // GetParam() can already be used here, because gtest sets the parameter before it constructs
    // the fixture.
    EveryGameSceneTest() : GameSceneFixture(std::string(GetParam()->entry.scene), GetParam()->build) {}

    games::GameController* Open(bool firstRun) {
        // The flags have to be stored before the scene loads, since they settle whether the game
        // opens on its tutorial or on the selector. The result of Open may be null, which the
        // callers assert on.
        PastFirstRuns(GetParam()->entry.LaunchedKey(), firstRun);
        LoadGameScene();
        return games::GameController::Instance;
    }
};

TEST_P(EveryGameSceneTest, OpensOnTheSelectorPlaysALevelAndGoesBack) {
    games::GameController* c = Open(/*firstRun=*/false);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->identity().scene, GetParam()->entry.scene);
    EXPECT_EQ(c->activeLayer(), games::XX_Layer::LevelSelector);
    ASSERT_GT(c->LevelCount(), 0);
    EXPECT_TRUE(harness->Find("Canvas/LevelSelector/Scroll/Content/Level_1_Button"));
    ASSERT_TRUE(engine::Camera::main()) << "the scene's camera follows the window";
    // Compares the factor the games size their boards by with one worked out from the camera
    // itself, so a scene with a fixed or stale shape fails.
    EXPECT_FLOAT_EQ(games::MainCameraAspectFactor(), games::AspectFactor(engine::Camera::main()->aspect()));

    // Presses through the button's script and not by a tap, so the button's place on the screen
    // plays no part.
    harness->Find("Canvas/LevelSelector/Scroll/Content/Level_1_Button")
        ->GetComponent<games::XX_LevelButtonScript>()
        ->PressLevelButton();
    // Gives the change of layer time to finish before the state is checked.
    harness->Seconds(1);
    EXPECT_EQ(c->activeLayer(), games::XX_Layer::Game);
    EXPECT_TRUE(c->gameRunning());
    EXPECT_FALSE(c->levelEnded());

    harness->TapKey(engine::KeyCode::Escape);
    harness->Seconds(1);
    EXPECT_EQ(c->activeLayer(), games::XX_Layer::LevelSelector);
    EXPECT_FALSE(c->gameRunning());
}

TEST_P(EveryGameSceneTest, TheFirstRunShowsTheTutorial) {
    // Only the game's own flag is left unset; the app's launch and rating flags are stored in both
    // cases.
    games::GameController* c = Open(/*firstRun=*/true);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->activeLayer(), games::XX_Layer::Tutorial);
    EXPECT_TRUE(harness->Active("Canvas/Tutorial"));
    // No time passes before the next check, so closing the tutorial has to switch the layer within
    // the call.
    c->PressCloseTutorialButton();
    EXPECT_EQ(c->activeLayer(), games::XX_Layer::LevelSelector);
}

INSTANTIATE_TEST_SUITE_P(BuiltGames, EveryGameSceneTest, ::testing::ValuesIn(BuiltGames()),
                         [](const ::testing::TestParamInfo<const games::GameDescriptor*>& info) {
                             // gtest accepts only letters, digits and underscores here and wants
                             // each name once, so scene names have to keep to that.
                             return std::string(info.param->entry.scene);
                         });

}  // namespace
}  // namespace mentis::test
