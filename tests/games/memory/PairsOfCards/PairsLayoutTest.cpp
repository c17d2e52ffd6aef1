// The board drawn on phone and tablet shapes: every card inside the board panel (above the
// banner), below the header and on the screen, no two cards overlapping, the grid centred.
// MENTIS_SHOT_DIR=<folder> also writes a screenshot of each board there.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "tests/games/memory/PairsOfCards/PairsTestSupport.h"

namespace mentis::test {
namespace {

struct Box {
    float left, bottom, right, top;
    bool inside(const Box& o, float slack = 0.5f) const {
        return left >= o.left - slack && right <= o.right + slack && bottom >= o.bottom - slack && top <= o.top + slack;
    }
    bool overlaps(const Box& o) const {
        return left < o.right - 0.5f && o.left < right - 0.5f && bottom < o.top - 0.5f && o.bottom < top - 0.5f;
    }
};

Box BoxOf(engine::GameObject* o) {
    engine::Vec2 c[4];
    o->transform().worldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Draws: the renderer it starts is shut down again, so the tests after it run without one.
class PairsLayoutTest : public PairsTest {
protected:
    void TearDown() override {
        PairsTest::TearDown();
        engine::Renderer::Shutdown();
    }
};

TEST_F(PairsLayoutTest, BoardsFitThePanelOnPhonesAndTablets) {
    const char* shots = std::getenv("MENTIS_SHOT_DIR");
    struct Screen {
        int width, height;
    };
    for (const Screen& s : {Screen{540, 960}, Screen{500, 1100}, Screen{768, 1024}}) {
        for (const char* code : {"1", "5", "15", "20", "31"}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + ", level " + code);
            engine::testing::HarnessOptions options;
            options.width = s.width;
            options.height = s.height;
            options.frameDelta = 1.f / 20;
            Start(options);
            games::PC_GameManager* g = Open();
            OpenLevel(code);
            Settle(1);  // the cards face up in the memorise phase
            ASSERT_EQ(g->inGameStatus(), games::ShowTime);

            const engine::Vec2 screen = engine::Canvas::ScreenSize();
            const Box panel = BoxOf(g->cardContainerPanel.get());
            const Box header = BoxOf(harness->Find("Canvas/Game/Header"));
            const Box onScreen{0, 0, screen.x, screen.y};
            Box grid{1e9f, 1e9f, -1e9f, -1e9f};
            std::vector<Box> cards;
            for (int i = 0; i < CardCount(); ++i) {
                const Box b = BoxOf(Card(i)->gameObject());
                EXPECT_TRUE(b.inside(panel)) << "card " << i;
                EXPECT_TRUE(b.inside(onScreen)) << "card " << i;
                EXPECT_LE(b.top, header.bottom + 0.5f) << "card " << i << " is clear of the header";
                EXPECT_GT(b.right - b.left, screen.x * 0.12f) << "card " << i << " is big enough to tap";
                for (const Box& other : cards) EXPECT_FALSE(b.overlaps(other)) << "card " << i;
                cards.push_back(b);
                grid = {std::min(grid.left, b.left), std::min(grid.bottom, b.bottom), std::max(grid.right, b.right),
                        std::max(grid.top, b.top)};
            }
            EXPECT_NEAR((grid.left + grid.right) / 2, screen.x / 2, 2) << "centred";
            EXPECT_GT(grid.right - grid.left, screen.x * 0.5f) << "the board uses the screen";
            if (shots) {
                std::filesystem::create_directories(shots);
                harness->Screenshot(std::string(shots) + "/pc_" + std::to_string(s.width) + "x" +
                                    std::to_string(s.height) + "_level" + code + ".png");
            }
        }
    }
}

}  // namespace
}  // namespace mentis::test
