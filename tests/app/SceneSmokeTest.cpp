// Every registered scene builds, runs headless and draws something.
#include <gtest/gtest.h>

#include "app/SceneRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

using engine::testing::Harness;

// The scene names come from the registry, so a newly registered scene is covered without touching
// this test.
TEST(SceneSmoke, EveryRegisteredSceneRunsAndDraws) {
    Harness h;
    mentis::RegisterScenes(h.engine());
    for (const std::string& name : h.engine().SceneNames()) {
        ASSERT_TRUE(h.engine().LoadSceneNow(name)) << name;
        h.Frames(30);
        int w = 0, hgt = 0;
        auto px = engine::Renderer::Get()->readPixels(w, hgt);
        // Four bytes per pixel; the loop below relies on this size to stay inside the buffer.
        ASSERT_EQ(px.size(), static_cast<size_t>(w) * hgt * 4);
        // Not one flat colour: some pixel differs from the first.
        bool varied = false;
        // Starts at the second pixel, compares three colour bytes with the first and skips the
        // fourth, so a difference in alpha alone does not count.
        for (size_t i = 4; i < px.size() && !varied; i += 4)
            varied = px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
        EXPECT_TRUE(varied) << name << " drew a blank frame";
    }
}

TEST(SceneSmoke, EngineTestSceneRunsItsFadeAndButton) {
    Harness h;
    mentis::RegisterScenes(h.engine());
    ASSERT_TRUE(h.engine().LoadSceneNow("EngineTest"));
    // The label must read exactly one cycle after these 1.5 seconds, so the wait depends on the
    // scene's fade timing.
    h.Seconds(1.5f);
    EXPECT_EQ(h.LabelText("Canvas/Status"), "Fade cycles: 1");
    EXPECT_TRUE(h.TapObject("Canvas/BurstButton"));
}
