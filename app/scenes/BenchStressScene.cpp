/*
 * Fills a canvas with a fixed grid of animated pictures and labels plus a steady particle stream,
 * so that each run carries the same kind of load. The items share one sprite and one looping clip
 * and differ in position and clip time.
 */
#include "app/scenes/BenchStressScene.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {
using namespace engine;

void BuildBenchStressScene() {
    auto* canvas = GameObject::Create("Canvas");
    canvas->transform().setRect(true);
    canvas->AddComponent<Canvas>();
    auto star = LoadSprite("Sprites/UI/icon_star");
    auto clip = ClipBuilder("Wobble", 1.f, WrapMode::Loop)
                    .scale("", {{0, {1, 1}}, {0.5f, {1.2f, 0.8f}}, {1, {1, 1}}}, Interp::Smooth)
                    .rotationZ("", {{0, -10}, {0.5f, 10}, {1, -10}})
                    .alpha("", {{0, 1}, {0.5f, 0.6f}, {1, 1}})
                    .build();
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::Create("Item" + std::to_string(i), canvas);
        // Ten columns, twenty rows: item 37 is column 7, row 3, at x = -450 + 700 = 250 and y =
        // 850 - 270 = 580.
        go->transform().place({0.5f, 0.5f}, {-450.f + (i % 10) * 100.f, 850.f - (i / 10) * 90.f}, {80, 80});
        // Every fourth item is text, which makes 50 labels and 150 pictures.
        if (i % 4 == 3) {
            auto* l = go->AddComponent<Label>();
            l->setText(std::to_string(i));
            l->setFontSize(36);
            l->setAlignment(TextAnchor::MiddleCenter);
        } else {
            go->AddComponent<Image>()->setSprite(star);
        }
        auto* a = go->AddComponent<Animation>();
        a->AddClip(clip);
        // Start times run from 0 to 0.995 s across the one-second loop, so the items are not all
        // in the same pose.
        a->setTime(i * 0.005f);
    }
    auto* emitter = GameObject::Create("Particles", canvas);
    emitter->transform().place({0.5f, 0.5f}, {0, -500}, {10, 10});
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 250;  // 250 per second x 2 s lifetime = 500 alive
    ps->lifetimeMin = ps->lifetimeMax = 2;
    ps->speedMin = 100;
    ps->speedMax = 400;
    ps->sizeMin = 10;
    ps->sizeMax = 20;
    // Above the expected 500, so the cap does not cut the stream.
    ps->maxParticles = 600;
}

}  // namespace mentis
