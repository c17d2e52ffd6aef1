/*
 * Builds a block of four panels and a line of text from shapes and sprites computed at run time.
 * The builder makes two masks, cuts a jigsaw piece from the logo, traces its outline and sets an
 * orb with a trail circling; a component on the block then runs them. Each frame it converts the
 * UI panels' places and widths to world units, so the world drawables stay on their panels, and a
 * later draw hook paints them over the UI. If the logo cannot be loaded there is no piece and no
 * outline, and the trail still runs.
 */
#include "app/scenes/MadeInCodeDemo.h"

#include "app/scenes/SceneWidgets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MaskedSprite.h"
#include "engine/render/OutlineTracer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Unicode.h"
#include "engine/runtime/Assets.h"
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

// Drives the block. The outline and the trail are world drawables, but the UI background covers
// the world above the bottom strip, so the demo draws those few again after the UI.
class MadeInCodeDemo : public Behaviour<MadeInCodeDemo> {
public:
    Ref<RawImage> scroller;
    Ref<GameObject> outlinePanel, trailPanel;
    Ref<WorldLine> outline;
    Ref<TrailRenderer> trail;
    Ref<SpriteRenderer> orb;
    Vec2 outlineSpriteSize;  // world size of the traced sprite

    void OnEnable() override {
        // Ordered 10 after the UI's own drawing; run earlier, the UI background would cover what
        // it draws.
        hook_ = Engine::Get().AddHook(Phase::Draw, [this] { DrawOverUi(); }, UISystem::kDrawOrder + 10);
    }
    // The hook captures this, so it must not stay registered once the component is disabled.
    void OnDisable() override { Engine::Get().RemoveHook(hook_); }

    void Update() override {
        // Scaled by the frame time, so the speed is 0.35 per second at any frame rate.
        if (scroller) scroller->Scroll({0, Time::deltaTime() * 0.35f});
        Camera* cam = Camera::main();
        if (!cam) return;
        // Without a traced piece the outline stays unset and this part is skipped. The size test
        // also prevents a division by zero below.
        if (outline && outlinePanel && outlineSpriteSize.x > 0) {
            // Panel width in pixels becomes world units, then a factor on the sprite's size: 180
            // pixels at 100 per unit is 1.8 units, and for a sprite 2.4 units wide the scale is
            // 0.75.
            const float scale = worldWidth(*outlinePanel) / cam->pixelsPerUnit() / outlineSpriteSize.x;
            outline->transform().setPosition(cam->ScreenToWorldPoint(panelCentre(*outlinePanel)));
            outline->transform().setLocalScale({scale, scale, 1});
            // Set separately as 2% of the panel's width: 180 pixels gives 3.6, or 0.036 units at
            // 100 per unit.
            outline->width = worldWidth(*outlinePanel) * 0.02f / cam->pixelsPerUnit();
        }
        if (trailPanel && trail) {
            // In radians, so a full turn takes 2π / 2.5, about 2.5 s.
            angle_ += Time::deltaTime() * 2.5f;
            const float panelUnits = worldWidth(*trailPanel) / cam->pixelsPerUnit();
            // Leaves room for the orb. Its width is 0.09 * 1.6 = 0.144 of the panel, so its outer
            // edge reaches 0.35 + 0.072 = 0.422, inside the half width of 0.5.
            const float radius = panelUnits * 0.35f;
            const Vec3 c = cam->ScreenToWorldPoint(panelCentre(*trailPanel));
            // The orb sits on the same object, so this moves it along with the trail.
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
    // Calls Draw directly, in the order outline, trail, orb, so the orb lands on top of its trail.
    // Drawables that are gone, inactive or disabled are skipped.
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


// Masks of the demo's jigsaw piece, made in code: a middle square with knobs on its right and top
// edges, and a socket bitten out of its left edge.
std::shared_ptr<Sprite> MaskFromShape(const std::string& name, const std::function<bool(float, float)>& inside) {
    const int n = 96;
    std::vector<uint8_t> px;
    px.reserve(size_t(n) * n * 4);
    // Rows are stored top first, so v is flipped: row 0 samples v = 1 - 0.5 / 96, about 0.995.
    // Without the flip the top knob would end up at the bottom.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) px.insert(px.end(), {255, 255, 255, uint8_t(inside((x + 0.5f) / n, 1 - (y + 0.5f) / n) ? 255 : 0)});
    return SpriteCache::FromPixels(name, n, n, std::move(px));
}
// Compares squared distances, which avoids a square root; a point exactly on the rim is outside.
bool InDisc(float u, float v, float cu, float cv, float r) { return (u - cu) * (u - cu) + (v - cv) * (v - cv) < r * r; }
std::shared_ptr<Sprite> PieceBodyMask() {
    return MaskFromShape("demo-piece-body", [](float u, float v) {
        const bool square = u > 0.25f && u < 0.75f && v > 0.25f && v < 0.75f;
        // The right knob spans u from 0.7 to 0.9 and the square ends at 0.75, so they overlap and
        // form one connected shape. The top knob does the same along v.
        return square || InDisc(u, v, 0.8f, 0.5f, 0.1f) || InDisc(u, v, 0.5f, 0.8f, 0.1f);
    });
}
std::shared_ptr<Sprite> PieceSocketMask() {
    // Opaque everywhere except the disc, which spans u from 0.2 to 0.4 and so cuts through the
    // body's left edge at 0.25.
    return MaskFromShape("demo-piece-socket", [](float u, float v) { return !InDisc(u, v, 0.3f, 0.5f, 0.1f); });
}

}  // namespace

void BuildMadeInCodeDemo(GameObject* canvasGo) {
    // Above the logo on a tall screen (shrunk where that room is short); on a wide one a 2x2 block
    // at the top right, clear of the middle column and of the world strip along the bottom.
    const Vec2 screen = Canvas::ScreenSize();
    const bool wide = screen.x > screen.y;
    auto* band = GameObject::Create("MadeInCode", canvasGo);
    if (wide) {
        band->transform().place({1, 1}, {-250, -340}, {440, 640});
    } else {
        // Takes the tighter of the room above the logo and the screen's width. At 1080 x 1920
        // these are 270 / 310 = 0.87 and 1060 / 1040 = 1.02, so the scale is 0.87. The limits keep
        // it readable on short screens and stop it growing past full size.
        const float s = std::clamp(std::min((screen.y / 2 - 690) / 310, (screen.x - 20) / 1040), 0.45f, 1.f);
        band->transform().place({0.5f, 1}, {0, -(165 * s + 10)}, {1040, 300});
        band->transform().setLocalScale({s, s, 1});
    }
    const std::string words = "Ñandú · Ёжик · Straße · Café";
    // Upper-cases first and then drops the marks, so "Café" goes through "CAFÉ" to "CAFE".
    MakeLabel("Unicode", band, words + "  →  " + unicode::RemoveNonSpacingMarks(unicode::ToUpper(words)),
              wide ? Vec2{0, 250} : Vec2{0, 132}, wide ? Vec2{440, 150} : Vec2{1040, 60}, wide ? 28 : 30, Color::rgba8(230, 230, 250))
        ->setRaycastTarget(false);

    const float panel = 200;
    // In one row the centres are 260 apart, which leaves 60 between panels 200 wide and 20 between
    // captions 240 wide.
    const Vec2 at[4] = {wide ? Vec2{-110, 90} : Vec2{-390, 0}, wide ? Vec2{110, 90} : Vec2{-130, 0},
                        wide ? Vec2{-110, -170} : Vec2{130, 0}, wide ? Vec2{110, -170} : Vec2{390, 0}};
    const char* titles[4] = {"Scrolling", "Masked", "Outline", "Trail"};
    GameObject* panels[4];
    for (int i = 0; i < 4; ++i) {
        panels[i] = MakeImage(std::string("Panel") + titles[i], band, "Sprites/UI/fade", {0.5f, 0.5f}, at[i],
                              {panel, panel});
        panels[i]->GetComponent<Image>()->setColor(Color(0, 0, 0, 0.35f));
        // Half the panel plus half the caption's height puts the caption's centre at -126, just
        // below the panel.
        MakeLabel("Caption", panels[i], titles[i], {0, -panel / 2 - 26}, {panel + 40, 52}, 30, Color::white())->setRaycastTarget(false);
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
    auto* masked = MakeImage("MaskedPiece", panels[1], "Sprites/UI/fade", {0.5f, 0.5f}, {}, {panel - 20, panel - 20});
    masked->GetComponent<Image>()->setSprite(piece);
    auto* traced = MakeImage("Traced", panels[2], "Sprites/UI/fade", {0.5f, 0.5f}, {}, {panel - 20, panel - 20});
    traced->GetComponent<Image>()->setSprite(piece);
    // Faint, so the traced line stands out against the picture it follows.
    traced->GetComponent<Image>()->setColor(Color(1, 1, 1, 0.4f));

    auto* demo = band->AddComponent<MadeInCodeDemo>();
    demo->scroller = scroller;
    demo->outlinePanel = traced;
    demo->trailPanel = panels[3];
    if (piece) {
        // Made without the canvas as parent, since it lives in the world; Update places it over
        // its panel.
        auto* lineGo = GameObject::Create("StarOutline");
        auto* line = lineGo->AddComponent<WorldLine>();
        // Points stay relative to the object, so Update can move and scale the finished outline
        // without tracing again.
        line->useWorldSpace = false;
        line->loop = true;
        line->points = TraceOutline(*piece, 0.5f);
        line->color = Color::rgba8(255, 220, 120);
        demo->outline = line;
        // Update divides by this width to fit the outline to the panel.
        demo->outlineSpriteSize = piece->worldSize();
    }
    auto* orbGo = GameObject::Create("Orb");
    auto* trail = orbGo->AddComponent<TrailRenderer>();
    trail->time = 0.6f;
    trail->minVertexDistance = 0.02f;
    trail->startColor = Color::rgba8(120, 220, 255);
    // The same colour with zero alpha, so the tail fades out without changing hue.
    trail->endColor = Color::rgba8(120, 220, 255, 0);
    demo->trail = trail;
    auto* orb = orbGo->AddComponent<SpriteRenderer>();
    orb->sprite = LoadSprite("Sprites/UI/circle");
    orb->sortingOrder = 1;
    demo->orb = orb;
}

}  // namespace mentis
