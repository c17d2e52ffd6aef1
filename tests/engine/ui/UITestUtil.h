#pragma once
// Shared scaffolding for the UI tests: an engine with the UI installed, a root canvas
// (1080x1920 without a renderer) and a scripted primary pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine::test {

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        UISystem::Install(engine);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override { Input::Reset(); }

    // A rect child placed by its centre (anchors and pivot at the middle of the parent).
    static GameObject* rectAt(GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().place({0.5f, 0.5f}, {0, 0}, size);
        o->transform().setPosition({center.x, center.y, 0});
        return o;
    }
    GameObject* root() { return canvas->gameObject(); }

    void frame() {
        engine.Tick(1.f / 60.f);
        Input::NewFrame();
    }
    void press(Vec2 p) {
        Input::PointerDown(p);
        frame();
    }
    void move(Vec2 p) {
        Input::PointerMove(p);
        frame();
    }
    void release(Vec2 p) {
        Input::PointerUp(p);
        frame();
    }
    void drag(Vec2 from, Vec2 to, int steps = 8) {
        press(from);
        for (int i = 1; i <= steps; ++i) move(Vec2::lerp(from, to, float(i) / steps));
        release(to);
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test
