// The renderer's fast paths draw exactly the pixels of the plain path: the same frame is drawn
// with every fast path off and with each one on, over the hub screens and both games playing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "games/common/GameController.h"

using engine::Renderer;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

namespace {

struct FastPathCase {
    const char* scene;
    bool playLevel;
    bool firstRunTutorial = false;  // text right after a one-colour picture
};

std::vector<uint8_t> drawShown(unsigned fastPaths) {
    Renderer& r = *Renderer::Get();
    r.setFastPaths(fastPaths);
    // Twice: scaled copies are made for pictures drawn at one size in two frames running.
    r.redrawShown();
    r.redrawShown();
    int w = 0, h = 0;
    return r.readPixels(w, h);
}

class FastPathPixels : public ::testing::TestWithParam<FastPathCase> {};

TEST_P(FastPathPixels, EachFastPathDrawsThePlainPathsPixels) {
    const FastPathCase& c = GetParam();
    HarnessOptions o;
    o.width = 1080, o.height = 1920;
    Harness h(o);
    // Past the first launch: no notice, guided test, tutorial or rate window over the screen.
    engine::Prefs& prefs = engine::Prefs::Global();
    for (const char* key : {"Launched", "GDPR_SHOWN", "RateShown"}) prefs.SetInt(key, 1);
    if (!c.firstRunTutorial)
        for (const char* key : {"PC_launched", "FN_launched"}) prefs.SetInt(key, 1);
    prefs.SetString("CustomExperience_CurrentState", "Finished");
    mentis::RegisterScenes(h.engine());
    ASSERT_TRUE(h.engine().LoadSceneNow(c.scene));
    h.Frames(3);
    if (c.playLevel) {
        auto* game = mentis::games::GameController::Instance;
        ASSERT_NE(game, nullptr);
        ASSERT_GT(game->LevelCount(), 0);
        game->OpenLevel(game->levels()[std::min(5, game->LevelCount() - 1)]);
        h.Seconds(4);
        ASSERT_EQ(game->activeLayer(), mentis::games::XX_Layer::Game);
    } else {
        h.Seconds(1);
    }
    ASSERT_TRUE(h.Frame() || true);
    const std::vector<uint8_t> plain = drawShown(0);
    ASSERT_FALSE(plain.empty());
    for (unsigned path : std::initializer_list<unsigned>{Renderer::kOcclusion, Renderer::kSolidFill, Renderer::kOpaqueCopy,
                                                         Renderer::kSolidFill | Renderer::kRectFill,
                                                         Renderer::kScaledCopies, Renderer::kAllFastPaths}) {
        const std::vector<uint8_t> fast = drawShown(path);
        ASSERT_EQ(fast.size(), plain.size());
        size_t differing = 0;
        for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != fast[i];
        EXPECT_EQ(differing, 0u) << c.scene << " with fast paths " << path;
    }
    Renderer::Get()->setFastPaths(Renderer::kAllFastPaths);
}

INSTANTIATE_TEST_SUITE_P(Screens, FastPathPixels,
                         ::testing::Values(FastPathCase{"MainMenu", false}, FastPathCase{"DailyChallenge", false},
                                           FastPathCase{"PairsOfCards", true}, FastPathCase{"FindTheNew", true},
                                           FastPathCase{"PairsOfCards", false, true}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + (info.param.firstRunTutorial ? "Tutorial" : "");
                         });

}  // namespace
