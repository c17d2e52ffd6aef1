/*
 * Builds a scene that keeps itself moving so several engine features can be seen and heard
 * together. The builder creates the objects and hands them to a director, whose endless routine
 * slides a star, replays a fade and fires a spark burst; the button fires the same burst. The fade
 * clip sends named events to a relay on its own object, which plays a sound and updates the status
 * label. Creation order matters for the fade, which is made last to lie over the rest.
 */
#include "app/scenes/EngineTestScene.h"

#include "app/scenes/MadeInCodeDemo.h"
#include "app/scenes/SceneWidgets.h"
#include "app/scenes/PhysicsDemo.h"
#include "app/scenes/WorldInputDemo.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Font.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {
using namespace engine;

namespace {

// Relay on the fade overlay: its clip's events land here.
class FadeRelay : public Behaviour<FadeRelay> {
public:
    Ref<Label> status;
    std::shared_ptr<AudioClip> whoosh;
    int cycles = 0;
    // The names must match the event strings given to the clip in BuildEngineTestScene. Returns
    // true for the two it handles and false for others.
    bool HandleMessage(std::string_view name, const MessageArg&) override {
        if (name == "OnFadeCovered") {
            if (auto* s = GetOrAddSource()) {
                s->setClip(whoosh);
                s->Play();
            }
            return true;
        }
        if (name == "OnFadeDone") {
            ++cycles;
            // The count goes up even when the label is gone; only the text is skipped.
            if (status) status->setText("Fade cycles: " + std::to_string(cycles));
            return true;
        }
        return false;
    }

private:
    // Creates the source on first use and reuses it afterwards. It sits on the fade object, apart
    // from the director's source on the canvas, so whoosh and click do not replace each other's
    // clip.
    AudioSource* GetOrAddSource() {
        auto* s = gameObject()->GetComponent<AudioSource>();
        return s ? s : gameObject()->AddComponent<AudioSource>();
    }
};

// Starts the music, the fade and the back-and-forth tween once the scene runs.
class EngineTestDirector : public Behaviour<EngineTestDirector> {
public:
    Ref<GameObject> mover;
    Ref<Animation> fade;
    Ref<ParticleSystem> sparks;
    std::shared_ptr<AudioClip> music, click;

    void Start() override {
        if (music) Music::Play(music, 0.4f, true);
        StartRoutine(Loop());
    }

    // Called by the routine and by the button. Each part is optional: without sparks or a click
    // sound, the other still happens.
    void Burst() {
        if (sparks) sparks->Emit(60);
        if (click) {
            auto* s = gameObject()->GetComponent<AudioSource>();
            if (!s) s = gameObject()->AddComponent<AudioSource>();
            s->setClip(click);
            s->Play();
        }
    }

private:
    // Has no end of its own. A pass starts the slide and the fade, waits 1.5 s and then bursts, so
    // the first automatic burst comes 1.5 s after the start.
    Routine Loop() {
        for (bool right = true;; right = !right) {
            // The star starts at x = -300, so the first pass goes right. The 1.2 s move ends
            // before the next pass begins at 1.5 s, and two moves do not compete for the position.
            if (mover) Tween::MoveAnchored(mover.get(), {right ? 300.f : -300.f, -150.f}, 1.2f).ease(Ease::InOutSine);
            // The clip also lasts 1.2 s, so it has normally finished by the next pass; the check
            // keeps a slower one from being restarted halfway.
            if (fade && !fade->isPlaying()) fade->Play("FadeInOut");
            co_await wait(1.5f);
            Burst();
        }
    }
};

}  // namespace

void BuildEngineTestScene() {
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->transform().setRect(true);
    canvasGo->AddComponent<Canvas>();

    auto* bg = MakeImage("Background", canvasGo, "Sprites/Splash/background", {0.5f, 0.5f}, {}, {100, 100});
    bg->transform().stretch({0, kWorldInputStripHeight});  // the bottom strip shows the world

    MakeImage("Logo", canvasGo, "Sprites/Splash/logo", {0.5f, 0.5f}, {0, 420}, {640, 500});
    auto* logo = canvasGo->FindChild("Logo");
    auto* pulse = logo->AddComponent<Animation>();
    pulse->AddClip(ClipBuilder("Pulse", 2.f, WrapMode::Loop)
                       .scale("", {{0, {1, 1}}, {1, {1.06f, 1.06f}}, {2, {1, 1}}}, Interp::Smooth)
                       .build());

    MakeLabel("Title", canvasGo, "Engine test", {0, 80}, {900, 120}, 72, Color::white())->setBold(true);
    MakeLabel("Languages", canvasGo,
              "Hello · Hola · Bonjour · Olá · Привет · Hallo · Ciao · 안녕하세요 · こんにちは · Hallo", {0, -20},
              {1000, 200}, 40, Color::rgba8(230, 230, 250));
    auto* status = MakeLabel("Status", canvasGo, "Fade cycles: 0", {0, -600}, {900, 80}, 44, Color::rgba8(255, 220, 120));

    auto* mover = MakeImage("Mover", canvasGo, "Sprites/UI/icon_star", {0.5f, 0.5f}, {-300, -150}, {160, 160});

    auto* button = MakeImage("BurstButton", canvasGo, "Sprites/UI/button_green", {0.5f, 0.5f}, {0, -420}, {520, 150});
    button->GetComponent<Image>()->setType(ImageType::Sliced);
    auto* buttonLabel = MakeLabel("Text", button, "Burst!", {0, 0}, {500, 140}, 56, Color::white());
    // The text covers most of the button; as a raycast target it could take the press meant for
    // the Button beneath.
    buttonLabel->setRaycastTarget(false);
    auto* btn = button->AddComponent<Button>();

    auto* sparksGo = GameObject::Create("Sparks", canvasGo);
    // On the middle of the star's path, which runs from -300 to 300 at y = -150.
    sparksGo->transform().place({0.5f, 0.5f}, {0, -150}, {10, 10});
    auto* sparks = sparksGo->AddComponent<ParticleSystem>();
    // Emits nothing by itself; the particles come from Burst's Emit(60).
    sparks->playOnAwake = false;
    sparks->lifetimeMin = 0.6f;
    sparks->lifetimeMax = 1.2f;
    sparks->speedMin = 300;
    sparks->speedMax = 700;
    sparks->sizeMin = 14;
    sparks->sizeMax = 28;
    sparks->gravity = {0, -900};
    sparks->colorOverLifeStart = Color::rgba8(255, 230, 120);
    sparks->colorOverLifeEnd = Color::rgba8(255, 90, 60, 0);

    BuildPhysicsDemo(canvasGo);
    BuildWorldInputDemo(canvasGo);
    BuildMadeInCodeDemo(canvasGo);

    // Created after the demos, so as a later sibling it is drawn over them.
    auto* fadeGo = MakeImage("Fade", canvasGo, "Sprites/UI/fade", {0.5f, 0.5f}, {}, {100, 100});
    fadeGo->transform().stretch();
    auto* fadeImage = fadeGo->GetComponent<Image>();
    // Starts fully transparent, matching the clip's first key, so nothing is covered before the
    // first play.
    fadeImage->setColor(Color(1, 1, 1, 0));
    // The overlay spans the whole canvas and would otherwise take presses meant for the button.
    fadeImage->setRaycastTarget(false);
    auto* fadeAnim = fadeGo->AddComponent<Animation>();
    // The director starts the clip by name, so it must not also start by itself.
    fadeAnim->playAutomatically = false;
    // Opacity climbs to 0.85 at 0.5 s, holds until 0.7 s and is back to 0 at 1.2 s. The first
    // event falls as the cover reaches its peak and the second on the last key, so a cycle counts
    // once it has completed.
    fadeAnim->AddClip(ClipBuilder("FadeInOut", 1.2f)
                          .alpha("", {{0, 0}, {0.5f, 0.85f}, {0.7f, 0.85f}, {1.2f, 0}})
                          .event(0.5f, "OnFadeCovered")
                          .event(1.2f, "OnFadeDone")
                          .build());
    auto* relay = fadeGo->AddComponent<FadeRelay>();
    relay->status = status;
    relay->whoosh = LoadClip("Audio/fade_whoosh");

    auto* director = canvasGo->AddComponent<EngineTestDirector>();
    director->mover = mover;
    director->fade = fadeAnim;
    director->sparks = sparks;
    director->music = LoadClip("Audio/bg_music");
    director->click = LoadClip("Audio/button");
    // The callback holds a Ref instead of a raw pointer, so a press after the director is gone
    // does nothing.
    Ref<EngineTestDirector> d(director);
    btn->onClick.Subscribe([d] {
        if (d) d->Burst();
    }, director);
}

}  // namespace mentis
