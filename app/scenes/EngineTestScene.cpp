#include "app/scenes/EngineTestScene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Font.h"
#include "engine/render/MaskedSprite.h"
#include "engine/render/OutlineTracer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Unicode.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UISystem.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TrailRenderer.h"
#include "engine/world/WorldLine.h"

namespace mentis {
using namespace engine;

namespace {

// Relay on the fade overlay: its clip's events land here.
class FadeRelay : public Behaviour<FadeRelay> {
public:
    Ref<Label> status;
    std::shared_ptr<AudioClip> whoosh;
    int cycles = 0;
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
            if (status) status->setText("Fade cycles: " + std::to_string(cycles));
            return true;
        }
        return false;
    }

private:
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
    Routine Loop() {
        for (bool right = true;; right = !right) {
            if (mover) Tween::MoveAnchored(mover.get(), {right ? 300.f : -300.f, -150.f}, 1.2f).ease(Ease::InOutSine);
            if (fade && !fade->isPlaying()) fade->Play("FadeInOut");
            co_await wait(1.5f);
            Burst();
        }
    }
};

// Sprites made in code: a scrolling picture, a picture cut by a mask, a traced outline and a
// trail. The outline and the trail are world drawables; the full-screen UI background covers
// the world pass, so the demo draws those few again after the UI.
class MadeInCodeDemo : public Behaviour<MadeInCodeDemo> {
public:
    Ref<RawImage> scroller;
    Ref<GameObject> outlinePanel, trailPanel;
    Ref<WorldLine> outline;
    Ref<TrailRenderer> trail;
    Ref<SpriteRenderer> orb;
    Vec2 outlineSpriteSize;  // world size of the traced sprite

    void OnEnable() override {
        hook_ = Engine::Get().AddHook(Phase::Draw, [this] { DrawOverUi(); }, UISystem::kDrawOrder + 10);
    }
    void OnDisable() override { Engine::Get().RemoveHook(hook_); }

    void Update() override {
        if (scroller) scroller->Scroll({0, Time::deltaTime() * 0.35f});
        Camera* cam = Camera::main();
        if (!cam) return;
        if (outline && outlinePanel && outlineSpriteSize.x > 0) {
            const float scale = worldWidth(*outlinePanel) / cam->pixelsPerUnit() / outlineSpriteSize.x;
            outline->transform().setPosition(cam->ScreenToWorldPoint(panelCentre(*outlinePanel)));
            outline->transform().setLocalScale({scale, scale, 1});
            outline->width = worldWidth(*outlinePanel) * 0.02f / cam->pixelsPerUnit();
        }
        if (trailPanel && trail) {
            angle_ += Time::deltaTime() * 2.5f;
            const float panelUnits = worldWidth(*trailPanel) / cam->pixelsPerUnit();
            const float radius = panelUnits * 0.35f;
            const Vec3 c = cam->ScreenToWorldPoint(panelCentre(*trailPanel));
            trail->transform().setPosition({c.x + radius * std::cos(angle_), c.y + radius * std::sin(angle_), 0});
            trail->startWidth = panelUnits * 0.09f;
            if (orb && orb->sprite && orb->sprite->worldSize().x > 0) {
                const float s = trail->startWidth * 1.6f / orb->sprite->worldSize().x;
                orb->transform().setLocalScale({s, s, 1});
            }
        }
    }

private:
    // Width of a UI rect on the canvas, its parents' scales included.
    static float worldWidth(GameObject& panel) {
        const Transform& t = panel.transform();
        const Rect r = t.rect();
        return Vec2::distance(t.localToWorld().apply(r.min()), t.localToWorld().apply({r.x + r.w, r.y}));
    }
    static Vec2 panelCentre(GameObject& panel) {
        const Transform& t = panel.transform();
        return t.localToWorld().apply(t.rect().center());
    }
    void DrawOverUi() {
        Renderer* r = Renderer::Get();
        Camera* cam = Camera::main();
        if (!r || !cam) return;
        const Camera2D view = cam->view();
        for (WorldDrawable* d : {static_cast<WorldDrawable*>(outline.get()), static_cast<WorldDrawable*>(trail.get()),
                                 static_cast<WorldDrawable*>(orb.get())})
            if (d && d->isActiveAndEnabled()) d->Draw(*r, view);
    }
    int hook_ = -1;
    float angle_ = 0;
};

GameObject* makeImage(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 anchor,
                      Vec2 pos, Vec2 size) {
    auto* go = GameObject::Create(name, parent);
    go->transform().place(anchor, pos, size);
    auto* img = go->AddComponent<Image>();
    img->setSprite(LoadSprite(sprite));
    return go;
}

Label* makeLabel(const std::string& name, GameObject* parent, const std::string& text, Vec2 pos, Vec2 size,
                 int fontSize, Color color) {
    auto* go = GameObject::Create(name, parent);
    go->transform().place({0.5f, 0.5f}, pos, size);
    auto* l = go->AddComponent<Label>();
    l->setText(text);
    l->setFontSize(fontSize);
    l->setColor(color);
    l->setAlignment(TextAnchor::MiddleCenter);
    l->setWrap(true);
    return l;
}
// Masks of the demo's jigsaw piece, made in code: a middle square with knobs on its right and top
// edges, and a socket bitten out of its left edge.
std::shared_ptr<Sprite> MaskFromShape(const std::string& name, const std::function<bool(float, float)>& inside) {
    const int n = 96;
    std::vector<uint8_t> px;
    px.reserve(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) px.insert(px.end(), {255, 255, 255, uint8_t(inside((x + 0.5f) / n, 1 - (y + 0.5f) / n) ? 255 : 0)});
    return SpriteCache::FromPixels(name, n, n, std::move(px));
}
bool InDisc(float u, float v, float cu, float cv, float r) { return (u - cu) * (u - cu) + (v - cv) * (v - cv) < r * r; }
std::shared_ptr<Sprite> PieceBodyMask() {
    return MaskFromShape("demo-piece-body", [](float u, float v) {
        const bool square = u > 0.25f && u < 0.75f && v > 0.25f && v < 0.75f;
        return square || InDisc(u, v, 0.8f, 0.5f, 0.1f) || InDisc(u, v, 0.5f, 0.8f, 0.1f);
    });
}
std::shared_ptr<Sprite> PieceSocketMask() {
    return MaskFromShape("demo-piece-socket", [](float u, float v) { return !InDisc(u, v, 0.3f, 0.5f, 0.1f); });
}

// Bottom band: Unicode text operations and sprites made in code.
void BuildMadeInCodeDemo(GameObject* canvasGo) {
    // A band along the bottom on a tall screen; on a wide one a 2x2 block right of the middle
    // column, where the rest of the scene leaves room.
    const Vec2 screen = Canvas::ScreenSize();
    const bool wide = screen.x > screen.y;
    auto* band = GameObject::Create("MadeInCode", canvasGo);
    if (wide) {
        band->transform().place({1, 0.5f}, {-250, -40}, {440, 700});
    } else {
        // Below the status line (down to 640 under the middle), shrunk where that room is short.
        const float s = std::clamp(std::min((screen.y / 2 - 645) / 310, (screen.x - 20) / 1040), 0.5f, 1.f);
        band->transform().place({0.5f, 0}, {0, 150 * s + 5}, {1040, 300});
        band->transform().setLocalScale({s, s, 1});
    }
    const std::string words = "Ñandú · Ёжик · Straße · Café";
    makeLabel("Unicode", band, words + "  →  " + unicode::RemoveNonSpacingMarks(unicode::ToUpper(words)),
              wide ? Vec2{0, 300} : Vec2{0, 132}, wide ? Vec2{440, 150} : Vec2{1040, 60}, 30, Color::rgba8(230, 230, 250));

    const float panel = 200;
    const Vec2 at[4] = {wide ? Vec2{-110, 110} : Vec2{-390, 0}, wide ? Vec2{110, 110} : Vec2{-130, 0},
                        wide ? Vec2{-110, -170} : Vec2{130, 0}, wide ? Vec2{110, -170} : Vec2{390, 0}};
    const char* titles[4] = {"Scrolling", "Masked", "Outline", "Trail"};
    GameObject* panels[4];
    for (int i = 0; i < 4; ++i) {
        panels[i] = makeImage(std::string("Panel") + titles[i], band, "Sprites/UI/fade", {0.5f, 0.5f}, at[i],
                              {panel, panel});
        panels[i]->GetComponent<Image>()->setColor(Color(0, 0, 0, 0.35f));
        makeLabel("Caption", panels[i], titles[i], {0, -panel / 2 - 26}, {panel + 40, 52}, 30, Color::white());
    }

    auto* scrollGo = GameObject::Create("Scroller", panels[0]);
    scrollGo->transform().place({0.5f, 0.5f}, {}, {panel - 20, panel - 20});
    auto* scroller = scrollGo->AddComponent<RawImage>();
    scroller->setTexture(LoadSprite("Sprites/Splash/logo"));
    scroller->setUvRect({0, 0, 1, 1});

    // A jigsaw piece: a window of the logo cut by a body-with-knobs mask and a socket mask.
    std::shared_ptr<Sprite> piece;
    if (auto logo = LoadSprite("Sprites/Splash/logo"))
        piece = ComposeMaskedSprite({logo, {0.1f, 0.1f, 0.8f, 0.8f}, {{PieceBodyMask()}, {PieceSocketMask()}}, 240, 240});
    auto* masked = makeImage("MaskedPiece", panels[1], "Sprites/UI/fade", {0.5f, 0.5f}, {}, {panel - 20, panel - 20});
    masked->GetComponent<Image>()->setSprite(piece);
    auto* traced = makeImage("Traced", panels[2], "Sprites/UI/fade", {0.5f, 0.5f}, {}, {panel - 20, panel - 20});
    traced->GetComponent<Image>()->setSprite(piece);
    traced->GetComponent<Image>()->setColor(Color(1, 1, 1, 0.4f));

    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = Camera::kMainTag;
    camGo->AddComponent<Camera>();

    auto* demo = band->AddComponent<MadeInCodeDemo>();
    demo->scroller = scroller;
    demo->outlinePanel = traced;
    demo->trailPanel = panels[3];
    if (piece) {
        auto* lineGo = GameObject::Create("StarOutline");
        auto* line = lineGo->AddComponent<WorldLine>();
        line->useWorldSpace = false;
        line->loop = true;
        line->points = TraceOutline(*piece, 0.5f);
        line->color = Color::rgba8(255, 220, 120);
        demo->outline = line;
        demo->outlineSpriteSize = piece->worldSize();
    }
    auto* orbGo = GameObject::Create("Orb");
    auto* trail = orbGo->AddComponent<TrailRenderer>();
    trail->time = 0.6f;
    trail->minVertexDistance = 0.02f;
    trail->startColor = Color::rgba8(120, 220, 255);
    trail->endColor = Color::rgba8(120, 220, 255, 0);
    demo->trail = trail;
    auto* orb = orbGo->AddComponent<SpriteRenderer>();
    orb->sprite = LoadSprite("Sprites/UI/circle");
    orb->sortingOrder = 1;
    demo->orb = orb;
}
}  // namespace

void BuildEngineTestScene() {
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->transform().setRect(true);
    canvasGo->AddComponent<Canvas>();

    auto* bg = makeImage("Background", canvasGo, "Sprites/Splash/background", {0.5f, 0.5f}, {}, {100, 100});
    bg->transform().stretch();

    makeImage("Logo", canvasGo, "Sprites/Splash/logo", {0.5f, 0.5f}, {0, 420}, {640, 500});
    auto* logo = canvasGo->FindChild("Logo");
    auto* pulse = logo->AddComponent<Animation>();
    pulse->AddClip(ClipBuilder("Pulse", 2.f, WrapMode::Loop)
                       .scale("", {{0, {1, 1}}, {1, {1.06f, 1.06f}}, {2, {1, 1}}}, Interp::Smooth)
                       .build());

    makeLabel("Title", canvasGo, "Engine test", {0, 80}, {900, 120}, 72, Color::white())->setBold(true);
    makeLabel("Languages", canvasGo,
              "Hello · Hola · Bonjour · Olá · Привет · Hallo · Ciao · 안녕하세요 · こんにちは · Hallo", {0, -20},
              {1000, 200}, 40, Color::rgba8(230, 230, 250));
    auto* status = makeLabel("Status", canvasGo, "Fade cycles: 0", {0, -600}, {900, 80}, 44, Color::rgba8(255, 220, 120));

    auto* mover = makeImage("Mover", canvasGo, "Sprites/UI/icon_star", {0.5f, 0.5f}, {-300, -150}, {160, 160});

    auto* button = makeImage("BurstButton", canvasGo, "Sprites/UI/button_green", {0.5f, 0.5f}, {0, -420}, {520, 150});
    button->GetComponent<Image>()->setType(ImageType::Sliced);
    auto* buttonLabel = makeLabel("Text", button, "Burst!", {0, 0}, {500, 140}, 56, Color::white());
    buttonLabel->setRaycastTarget(false);
    auto* btn = button->AddComponent<Button>();

    auto* sparksGo = GameObject::Create("Sparks", canvasGo);
    sparksGo->transform().place({0.5f, 0.5f}, {0, -150}, {10, 10});
    auto* sparks = sparksGo->AddComponent<ParticleSystem>();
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

    auto* fadeGo = makeImage("Fade", canvasGo, "Sprites/UI/fade", {0.5f, 0.5f}, {}, {100, 100});
    fadeGo->transform().stretch();
    auto* fadeImage = fadeGo->GetComponent<Image>();
    fadeImage->setColor(Color(1, 1, 1, 0));
    fadeImage->setRaycastTarget(false);
    auto* fadeAnim = fadeGo->AddComponent<Animation>();
    fadeAnim->playAutomatically = false;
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
    Ref<EngineTestDirector> d(director);
    btn->onClick.Subscribe([d] {
        if (d) d->Burst();
    }, director);

    BuildMadeInCodeDemo(canvasGo);
}

}  // namespace mentis
