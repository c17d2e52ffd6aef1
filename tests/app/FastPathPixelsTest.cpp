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
    int width = 1080, height = 1920;  // below the reference size the hub's art is scaled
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

HarnessOptions screenOf(const FastPathCase& c, bool window = false) {
    HarnessOptions o;
    o.width = c.width, o.height = c.height;
    o.window = window;
    return o;
}

TEST_P(FastPathPixels, EachFastPathDrawsThePlainPathsPixels) {
    Harness h(screenOf(GetParam()));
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
    Harness h(screenOf(GetParam()));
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

std::string caseName(const FastPathCase& c) {
    return std::string(c.scene) + (c.width == 1080 && c.height == 1920 ? "" : std::to_string(c.width));
}

// The daily screen stands still: nothing to redraw in part. At 540x960 the hub's art is scaled:
// partial frames cut the copies it is blended from, and a scaled picture hidden under the board
// does not make them whole.
INSTANTIATE_TEST_SUITE_P(Screens, DamagePixels,
                         ::testing::Values(FastPathCase{"MainMenu", false}, FastPathCase{"MainMenu", false, false, 540, 960},
                                           FastPathCase{"PairsOfCards", true}, FastPathCase{"PairsOfCards", true, false, 540, 960},
                                           FastPathCase{"FindTheNew", true}),
                         [](const auto& info) { return caseName(info.param); });

// A window drawn in its own surface (no GPU, or SDL's software renderer asked for) shows what the
// headless surface shows, frame after frame, partial frames included.
class WindowSurfacePixels : public FastPathPixels {};

TEST_P(WindowSurfacePixels, AWindowsSurfaceShowsTheHeadlessPixels) {
    const FastPathCase& c = GetParam();
    std::vector<std::vector<uint8_t>> shots[2];
    for (bool window : {false, true}) {
        Harness h(screenOf(c, window));
        openScreen(h, c);
        if (HasFatalFailure()) return;
        Renderer& r = *Renderer::Get();
        ASSERT_EQ(r.onWindowSurface(), window);
        for (int shot = 0; shot < 3; ++shot) {
            h.Seconds(0.3f);
            int w = 0, hh = 0;
            std::vector<uint8_t> px = r.readPixels(w, hh);
            ASSERT_EQ(w * hh * 4, int(px.size()));
            for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window's surface has no alpha
            shots[window].push_back(std::move(px));
        }
    }
    for (size_t i = 0; i < shots[0].size(); ++i)
        EXPECT_EQ(differingBytes(shots[0][i], shots[1][i]), 0u) << c.scene << ", shot " << i;
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowSurfacePixels,
                         ::testing::Values(FastPathCase{"MainMenu", false, false, 540, 960},
                                           FastPathCase{"PairsOfCards", true, false, 540, 960}),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
