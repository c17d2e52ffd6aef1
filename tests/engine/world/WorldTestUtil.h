#pragma once
// Scaffolding for the world drawing tests: a headless 1080x1920 target (one logical pixel per
// output pixel), an engine with the world pass installed behind a black clear, a main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldRenderer.h"

namespace engine::test {

struct WorldPixel {
    int r, g, b;
    bool operator==(const WorldPixel& o) const {
        return std::abs(r - o.r) <= 3 && std::abs(g - o.g) <= 3 && std::abs(b - o.b) <= 3;
    }
};
inline std::ostream& operator<<(std::ostream& o, const WorldPixel& p) {
    return o << "(" << p.r << "," << p.g << "," << p.b << ")";
}
inline constexpr WorldPixel kBlackPx{0, 0, 0}, kRedPx{255, 0, 0}, kGreenPx{0, 255, 0}, kBluePx{0, 0, 255},
    kWhitePx{255, 255, 255};

// Pixels of a w x h sprite, rows top to bottom, from a colour function of (x, y-up).
template <class F>
std::shared_ptr<Sprite> paintedSprite(const std::string& name, int w, int h, float ppu, F colourAt) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = colourAt(x, h - 1 - y);
            px.insert(px.end(), {Color::to8(c.r), Color::to8(c.g), Color::to8(c.b), Color::to8(c.a)});
        }
    auto s = SpriteCache::FromPixels(name, w, h, std::move(px));
    s->pixelsPerUnit = ppu;
    return s;
}

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Renderer::InitHeadless(1080, 1920));
        SortingLayers::Set({"Background", "Default", "Game"});
        engine.AddHook(Phase::Draw, [] { if (Renderer* r = Renderer::Get()) r->beginFrame(Color::black()); }, -1000);
        WorldRenderer::Install(engine);
        GameObject* o = GameObject::Create("Main Camera");
        o->tag = Camera::kMainTag;
        camera = o->AddComponent<Camera>();
        white = paintedSprite("world-white", 8, 8, 8, [](int, int) { return Color::white(); });
    }
    void TearDown() override {
        Renderer::Shutdown();
        SortingLayers::Set({});
    }

    // A one-unit white square scaled to `size`, tinted.
    SpriteRenderer* square(const std::string& name, Color tint, Vec2 pos, Vec2 size = {1, 1},
                           GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().setLocalPosition({pos, 0});
        o->transform().setLocalScale({size.x, size.y, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = white;
        sr->color = tint;
        return sr;
    }

    void frame() {
        engine.Tick(1.f / 60.f);
        pixels_ = Renderer::Get()->readPixels(w_, h_);
    }
    // Colour of the last frame at a world point.
    WorldPixel at(Vec2 world) const {
        Vec2 l = camera->view().worldToLogical(world);
        int x = int(std::floor(l.x)), y = int(std::floor(l.y));
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return {-1, -1, -1};
        const uint8_t* p = &pixels_[(size_t(y) * w_ + x) * 4];
        return {p[0], p[1], p[2]};
    }

    Engine engine;
    Camera* camera = nullptr;
    std::shared_ptr<Sprite> white;
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

}  // namespace engine::test
