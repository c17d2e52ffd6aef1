/*
 * Sets up a world camera with three draggable pieces, and a masked zoom view on the canvas. The
 * pieces are created without a parent, so only the zoom view hangs under the canvas.
 * DemoPieceLayout, on the camera object, positions the pieces in its Start, and from then on each
 * DemoPiece answers pointer events itself. A drag moves a temporary copy, and the piece jumps to
 * the copy's place at the end.
 */
#include "app/scenes/WorldInputDemo.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerFollow.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ZoomScrollRect.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldHitShape.h"

namespace mentis {
using namespace engine;

namespace {
constexpr float kPieceSize = 0.7f;  // world units
// Used by index in BuildWorldInputDemo: circle, star, diamond.
const Color kPieceColors[] = {Color::rgba8(255, 196, 70), Color::rgba8(120, 210, 255), Color::rgba8(170, 240, 140)};

// A world piece: lights up while the pointer is over it (also under a dragged copy), is dragged
// as a see-through copy that follows the pointer, and lands where the copy is dropped.
class DemoPiece : public Behaviour<DemoPiece>,
                  public IPointerEnterHandler,
                  public IPointerExitHandler,
                  public IPointerClickHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    // The unlit colour. Tints are computed from it and not from the renderer's current colour, so
    // repeated enters never add up.
    Color base = Color::white();

    void OnPointerEnter(PointerEventData&) override { tint(1.35f); }
    void OnPointerExit(PointerEventData&) override { tint(1); }
    void OnPointerClick(PointerEventData&) override {
        transform().setLocalRotationZ(transform().localRotationZ() + 30);
    }
    // The copy gets a renderer and a follower but no WorldHitShape, so it offers no shape of its
    // own to the pointer and the piece below can still be hit. It starts from the base colour,
    // without the hover tint.
    void OnBeginDrag(PointerEventData& e) override {
        auto* sr = gameObject()->GetComponent<SpriteRenderer>();
        GameObject* copy = GameObject::Create(gameObject()->name() + "Copy");
        copy->transform().setLocalScale(transform().localScale());
        copy->transform().setLocalRotationZ(transform().localRotationZ());
        auto* csr = copy->AddComponent<SpriteRenderer>();
        csr->sprite = sr->sprite;
        csr->color = base.withAlpha(0.55f);
        csr->sortingOrder = 100;
        auto* follow = copy->AddComponent<PointerFollow>();
        // Keeps the grabbed spot under the pointer: a piece at x 2.0 pressed at x 1.8 gives an
        // offset of 0.2. It has to be set before Follow is called.
        follow->offset = transform().position().xy() - e.worldPressPosition;
        follow->Follow();
        copy_ = copy;
    }
    // Nothing to do per move, since PointerFollow on the copy does the moving.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {
        if (GameObject* c = copy_.get()) {
            const Vec3 p = c->transform().position();
            // Takes x and y from the copy but keeps the piece's own z. If the copy is already
            // gone, the piece stays where it was.
            transform().setPosition({p.x, p.y, transform().position().z});
            GameObject::Destroy(c);
        }
        copy_ = nullptr;
    }

private:
    // Scales the channels and caps them at 1: at k 1.35 a green of 210/255 would reach 1.11 and
    // becomes 1, while k 1 restores the base.
    void tint(float k) {
        if (auto* sr = gameObject()->GetComponent<SpriteRenderer>())
            sr->color = Color(std::min(1.f, base.r * k), std::min(1.f, base.g * k), std::min(1.f, base.b * k));
    }
    Ref<GameObject> copy_;
};

// Lays the pieces out along the right half of the strip once the camera knows the screen.
class DemoPieceLayout : public Behaviour<DemoPieceLayout> {
public:
    std::vector<Ref<GameObject>> pieces;

protected:
    void Start() override {
        const Camera* cam = Camera::main();
        if (!cam) return;
        const Rect vis = cam->visibleWorldRect();
        // Turns logical pixels into world units: at 100 pixels per unit the 320-pixel strip is 3.2
        // units high.
        const float stripH = kWorldInputStripHeight / cam->pixelsPerUnit();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (GameObject* p = pieces[i].get())
                p->transform().setPosition({vis.x + vis.w * (0.6f + 0.14f * float(i)), vis.y + stripH / 2, 0});
    }
};

GameObject* makePiece(const std::string& name, const std::string& sprite, HitShapeKind kind, Color color) {
    GameObject* o = GameObject::Create(name);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = LoadSprite(sprite);
    sr->color = color;
    // World width of the unscaled sprite, or 1 if it did not load, which also keeps the division
    // below from failing.
    const float side = sr->sprite ? sr->sprite->worldSize().x : 1.f;
    // Brings any sprite to kPieceSize wide: a side of 1.4 gives a scale of 0.5. The shape's
    // radius, size and points below use the unscaled side.
    o->transform().setLocalScale({kPieceSize / side, kPieceSize / side, 1});
    auto* shape = o->AddComponent<WorldHitShape>();
    shape->kind = kind;
    shape->alphaCutoff = 0.5f;
    shape->radius = side / 2;
    shape->size = {side, side};
    // A diamond inside the square picture.
    shape->points = {{0, -side / 2}, {side / 2, 0}, {0, side / 2}, {-side / 2, 0}};
    o->AddComponent<DemoPiece>()->base = color;
    return o;
}
}  // namespace

void BuildWorldInputDemo(GameObject* canvas) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = Camera::kMainTag;
    camGo->transform().setPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearBackground = true;
    cam->backgroundColor = Color::rgba8(28, 40, 66);

    // The layout's Start reads this list once, so pieces must be added before it runs.
    auto* layout = camGo->AddComponent<DemoPieceLayout>();
    layout->pieces.push_back(makePiece("WorldCircle", "Sprites/UI/circle", HitShapeKind::Circle, kPieceColors[0]));
    layout->pieces.push_back(makePiece("WorldStar", "Sprites/UI/icon_star", HitShapeKind::SpriteAlpha, kPieceColors[1]));
    GameObject* diamond = makePiece("WorldDiamond", "Sprites/UI/rounded_rect", HitShapeKind::Polygon, kPieceColors[2]);
    diamond->transform().setLocalRotationZ(45);
    layout->pieces.push_back(diamond);

    // Pinch or wheel over the picture to zoom it; drag to pan.
    GameObject* view = GameObject::Create("ZoomView", canvas);
    // Centred 27 percent across the bottom edge and 160 pixels up; the 280-pixel height leaves 20
    // pixels of the strip free above and below.
    view->transform().place({0.27f, 0}, {0, kWorldInputStripHeight / 2}, {500, kWorldInputStripHeight - 40});
    auto* frame = view->AddComponent<Image>();
    frame->setColor(Color::rgba8(12, 18, 30));
    view->AddComponent<RectMask>();
    auto* zoom = view->AddComponent<ZoomScrollRect>();
    zoom->setMovementType(MovementType::Clamped);
    GameObject* picture = GameObject::Create("Picture", view);
    // As wide as the view but 110 pixels taller, so there is something to pan vertically even
    // before zooming.
    picture->transform().place({0.5f, 0.5f}, {}, {500, 390});
    picture->AddComponent<Image>()->setSprite(LoadSprite("Sprites/Splash/logo"));
    zoom->setContent(picture);
}

}  // namespace mentis
