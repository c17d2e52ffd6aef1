// The stand-in screen under the scene name of every game that is not built yet.
#include "core/catalog/GameCatalog.h"
#include "core/menu/NotAvailableScene.h"
#include "tests/core/menu/MenuTestSupport.h"

namespace mentis::test {
namespace {

class NotAvailableScreen : public MenuLaunches {};

TEST_F(NotAvailableScreen, EveryGameNameLoadsAScreenAndRealScenesKeepTheirOwn) {
    StartEngine();
    engine::Engine& e = harness->engine();
    e.RegisterScene("Sudoku", [] { engine::GameObject::Create("RealSudoku"); });
    RegisterMenuScenes(e);
    ASSERT_EQ(catalog::Games().size(), 33u);
    for (const GameEntry& game : catalog::Games()) EXPECT_TRUE(e.HasScene(std::string(game.scene))) << game.scene;
    ASSERT_TRUE(e.LoadSceneNow("Sudoku"));
    EXPECT_NE(harness->Find("RealSudoku"), nullptr);
    ASSERT_TRUE(e.LoadSceneNow("RushHour"));
    // This test registered nothing under RushHour, so the component on its Canvas can come only
    // from RegisterMenuScenes.
    EXPECT_NE(harness->Find("Canvas")->GetComponent<NotAvailableScene>(), nullptr);
}

TEST_F(NotAvailableScreen, ShowsTheGamesNameAndLeadsBackToTheMenu) {
    Open("RushHour");
    harness->Frame();
    EXPECT_EQ(harness->LabelText("Canvas/Panel/Title"), "Traffic Jam");
    EXPECT_EQ(harness->LabelText("Canvas/Panel/Subtitle"), "Coming soon");
    // Nothing waits for a score yet: the screen stays.
    ASSERT_TRUE(harness->TapObject("Canvas/Panel/ReportZero"));
    AfterFade();
    EXPECT_EQ(scene(), "RushHour");
    ASSERT_TRUE(harness->TapObject("Canvas/Panel/Back"));
    AfterFade();
    EXPECT_EQ(scene(), "MainMenu");
    GameManager::Instance->CambiarEscena("Figures");
    AfterFade();
    ASSERT_EQ(scene(), "Figures");
    harness->TapKey(engine::KeyCode::Escape);
    AfterFade();
    EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
}  // namespace mentis::test
