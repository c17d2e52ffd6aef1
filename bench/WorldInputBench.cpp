/*
 * Provides two scenes that load pointer handling in different ways, and a timed loop of direct
 * raycasts. PointerScript drives both scenes by feeding synthetic input each frame: hovering over
 * a field of sprites in one, dragging a large zoomed picture in the other. PrintWorldHitFigure
 * loads the sprite scene itself, so the scenes must be registered with the same engine first.
 */
#include "bench/WorldInputBench.h"

#include "bench/CpuClock.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ZoomScrollRect.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldHitShape.h"

using namespace engine;

namespace bench {
namespace {
constexpr const char* kPointerScene = "BenchWorldPointer";
constexpr const char* kZoomScene = "BenchZoomedPicture";
constexpr int kSprites = 1000;
constexpr int kPicture = 4096;

// Feeds the pointer for the next frame: a slow circle over the screen, pressed or not.
class PointerScript : public Behaviour<PointerScript> {
public:
    // Read once in Start, so it must be set before the script starts; setting it later presses
    // nothing.
    bool held = false;
    float radius = 300;

protected:
    void Start() override {
        if (held) Input::PointerDown(point());
    }
    // Opens a new input frame before the move, so that the move belongs to this frame. At 0.05
    // radians a frame, one circle takes about 126 frames.
    void Update() override {
        Input::NewFrame();
        angle_ += 0.05f;
        Input::PointerMove(point());
    }

private:
    Vec2 point() const {
        const Vec2 s = Canvas::ScreenSize();
        return s * 0.5f + Vec2{std::cos(angle_), std::sin(angle_)} * radius;
    }
    float angle_ = 0;
};

GameObject* camera() {
    GameObject* o = GameObject::Create("Main Camera");
    // The tag marks this as the main camera.
    o->tag = Camera::kMainTag;
    o->AddComponent<Camera>();
    return o;
}

// 1,000 overlapping sprites with alpha hit shapes over the whole view, the pointer circling.
void buildPointerScene() {
    camera()->AddComponent<PointerScript>();
    auto star = SpriteCache::Solid("bench-hit", 32, 32, Color::white());
    for (int i = 0; i < kSprites; ++i) {
        GameObject* o = GameObject::Create("Sprite" + std::to_string(i));
        // A grid of 40 columns by 25 rows, x from -2.5 to 2.5 and y from -4.5 to 4.5. The row uses
        // integer division: sprite 999 is column 39, row 24, and lands at (2.5, 4.5).
        const float x = float(i % 40) / 39 * 5 - 2.5f, y = float(i / 40) / 24 * 9 - 4.5f;
        o->transform().setPosition({x, y, 0});
        o->transform().setLocalRotationZ(float(i * 7 % 360));
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = star;
        // Spreads neighbours over seven sorting orders, so creation order alone does not decide
        // which overlapping sprite is on top.
        sr->sortingOrder = i % 7;
        o->AddComponent<WorldHitShape>();
    }
}

// A 4096x4096 picture in a full-screen zoom view at zoom 2, panned by a held pointer.
void buildZoomScene() {
    camera();
    // Four bytes per pixel make this 64 MiB; the buffer is moved into the sprite cache call below
    // instead of being copied.
    std::vector<uint8_t> px(size_t(kPicture) * kPicture * 4);
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            uint8_t* p = &px[(size_t(y) * kPicture + x) * 4];
            // Red and green ramp from 0 to 255 across the picture (4095 >> 4 is 255), and blue
            // alternates in 64-pixel squares.
            p[0] = uint8_t(x >> 4), p[1] = uint8_t(y >> 4), p[2] = uint8_t(((x >> 6) ^ (y >> 6)) & 1 ? 200 : 60), p[3] = 255;
        }
    auto picture = SpriteCache::FromPixels("bench-zoom-picture", kPicture, kPicture, std::move(px));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("View", canvas);
    view->transform().setRect(true);
    view->transform().stretch();
    view->AddComponent<Image>()->setColor(Color::black());
    view->AddComponent<RectMask>();
    auto* zoom = view->AddComponent<ZoomScrollRect>();
    // No clamping, so the circling drag is not stopped at the picture's edges.
    zoom->setMovementType(MovementType::Unrestricted);
    GameObject* content = GameObject::Create("Picture", view);
    // Laid out at 2048 logical pixels, so zoom 2 brings it to 4096, one picture pixel per logical
    // pixel.
    content->transform().place({0.5f, 0.5f}, {}, {kPicture / 2.f, kPicture / 2.f});
    content->AddComponent<Image>()->setSprite(picture);
    zoom->setContent(content);
    // Comes after setContent, since the zoom acts on the content.
    zoom->ZoomAbout(2, Canvas::ScreenSize() * 0.5f);
    auto* script = canvas->AddComponent<PointerScript>();
    script->held = true;
}
}  // namespace

std::vector<std::string> RegisterWorldInputScenes(Engine& engine) {
    engine.RegisterScene(kPointerScene, buildPointerScene);
    engine.RegisterScene(kZoomScene, buildZoomScene);
    return {kPointerScene, kZoomScene};
}

void PrintWorldHitFigure(Engine& engine) {
    engine.LoadSceneNow(kPointerScene);
    // Runs one frame of the fresh scene before the event system is looked up and timed.
    engine.Tick(1.f / 60.f);
    EventSystem* es = EventSystem::current();
    // Without an event system no figure is printed.
    if (!es) return;
    constexpr int kEvents = 2000;
    int hits = 0;
    const double t0 = cpuNow();
    for (int i = 0; i < kEvents; ++i) {
        // 2,000 steps of 0.01 radians make 20 radians, a little over three turns at radius 400.
        const float a = float(i) * 0.01f;
        const Vec2 p = Canvas::ScreenSize() * 0.5f + Vec2{std::cos(a), std::sin(a)} * 400;
        // The count goes into the printed row, showing how many of the timed raycasts found an
        // object.
        hits += es->RaycastObject(p) != nullptr;
    }
    const double us = (cpuNow() - t0) / kEvents * 1e6;
    std::printf("world hit test per event, %d sprites: %.1f us (%d of %d events hit)\n", kSprites, us, hits, kEvents);
}

}  // namespace bench
