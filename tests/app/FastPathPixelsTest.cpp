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

// The case's screen at 1080x1920, past the first launch unless it asks for the tutorial, with a
// level playing where it asks for one.
void openScreen(Harness& h, const FastPathCase& c) {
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
}

size_t differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

HarnessOptions referenceScreen() {
    HarnessOptions o;
    o.width = 1080, o.height = 1920;
    return o;
}

TEST_P(FastPathPixels, EachFastPathDrawsThePlainPathsPixels) {
    Harness h(referenceScreen());
    openScreen(h, GetParam());
    if (HasFatalFailure()) return;
    h.Frame();
    const std::vector<uint8_t> plain = drawShown(0);
    ASSERT_FALSE(plain.empty());
    for (unsigned path : std::initializer_list<unsigned>{Renderer::kOcclusion, Renderer::kSolidFill, Renderer::kOpaqueCopy,
                                                         Renderer::kSolidFill | Renderer::kRectFill,
                                                         Renderer::kScaledCopies, Renderer::kBatching,
                                                         Renderer::kAllFastPaths})
        EXPECT_EQ(differingBytes(plain, drawShown(path)), 0u) << GetParam().scene << " with fast paths " << path;
    Renderer::Get()->setFastPaths(Renderer::kAllFastPaths);
}

// Frames that redraw only where they differ from the last one leave the picture a whole redraw
// gives, frame after frame (the menu's daily button nudging, cards turning, a countdown).
class DamagePixels : public FastPathPixels {};

TEST_P(DamagePixels, RedrawingOnlyTheDamageGivesTheWholeFramesPixels) {
    Harness h(referenceScreen());
    openScreen(h, GetParam());
    if (HasFatalFailure()) return;
    Renderer& r = *Renderer::Get();
    int compared = 0;
    for (int frame = 0; frame < 120 && compared < 3; ++frame) {
        if (!h.Frame() || r.frameStats().redrawnShare >= 1) continue;
        int w = 0, hh = 0;
        const std::vector<uint8_t> partial = r.readPixels(w, hh);
        const std::vector<uint8_t> whole = drawShown(Renderer::kAllFastPaths & ~Renderer::kDamage);
        r.setFastPaths(Renderer::kAllFastPaths);
        EXPECT_EQ(differingBytes(partial, whole), 0u) << GetParam().scene << " at frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no frame redrew a part only";
}

INSTANTIATE_TEST_SUITE_P(Screens, FastPathPixels,
                         ::testing::Values(FastPathCase{"MainMenu", false}, FastPathCase{"DailyChallenge", false},
                                           FastPathCase{"PairsOfCards", true}, FastPathCase{"FindTheNew", true},
                                           FastPathCase{"PairsOfCards", false, true}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + (info.param.firstRunTutorial ? "Tutorial" : "");
                         });

// The daily screen stands still: nothing to redraw in part.
INSTANTIATE_TEST_SUITE_P(Screens, DamagePixels,
                         ::testing::Values(FastPathCase{"MainMenu", false},
                                           FastPathCase{"PairsOfCards", true}, FastPathCase{"FindTheNew", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
