/*
 * Builds the splash in code: launch settings, a canvas with a background, and a logo whose
 * animation drives the rest. The clip's events name the handlers of SplashAnimFunctions, so the
 * end of the animation is also what loads the next scene.
 */
#include "core/SplashScene.h"

#include "core/SplashAnimFunctions.h"
#include "core/UiBuild.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace mentis {
using engine::GameObject;

void BuildSplashScene() {
    GameObject::Create("LaunchSettings")->AddComponent<LaunchSettings>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    ui::AddImage(ui::Rect("Background", canvas, {0, 0}, {1, 1}), "Sprites/Splash/background");

    GameObject* logo = ui::Rect("Logo", canvas, {0.15f, 0.35f}, {0.85f, 0.7f});
    ui::AddImage(logo, "Sprites/Splash/logo")->setPreserveAspect(true);
    auto* relay = logo->AddComponent<SplashAnimFunctions>();
    relay->sound = engine::AudioClip::Load("Audio/splash");
    relay->sceneToGo = kFirstScene;
    auto* anim = logo->AddComponent<engine::Animation>();
    // The logo fades in by 0.5 s, holds until 1.8 s and is gone at 2.2 s, the moment GoToScene
    // fires. The event strings must match the names compared in
    // SplashAnimFunctions::HandleMessage.
    anim->setClip(engine::ClipBuilder("Splash", kSplashLength)
                      .alpha("", {{0, 0}, {0.5f, 1}, {1.8f, 1}, {kSplashLength, 0}})
                      .scale("", {{0, {0.85f, 0.85f}}, {0.6f, {1.f, 1.f}}})
                      .event(kSplashSoundTime, "PlaySound")
                      .event(kSplashLength, "GoToScene")
                      .build());
}

}  // namespace mentis
