#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutChanges.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIWalk.h"

namespace engine {
namespace {

// Collects enabled layout groups in pre-order (parents before children), nested canvases too.
void collectGroups(GameObject& o, std::vector<LayoutGroup*>& out) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    for (auto& c : o.components()) {
        UIComponent* u = uidetail::asUI(c.get());
        if (u && (u->uiKind() & UIComponent::kLayoutGroup)) out.push_back(static_cast<LayoutGroup*>(u));
    }
    const int n = o.childCount();
    for (int i = 0; i < n; ++i) collectGroups(*o.child(i), out);
}

// Sizes bottom-up, then applied top-down; the horizontal axis first, as heights can depend on
// widths (wrapped text, flexible grids).
void runGroups(const std::vector<LayoutGroup*>& groups) {
    for (int axis = 0; axis < 2; ++axis) {
        for (size_t i = groups.size(); i-- > 0;) groups[i]->CalculateLayout(axis);
        for (LayoutGroup* g : groups) {
            g->applyFitForLayout(axis);
            g->SetLayout(axis);
        }
    }
}

std::vector<LayoutGroup*>& groupScratch() {
    static std::vector<LayoutGroup*> g;
    return g;
}

struct DrawVisitor {
    Renderer& r;
    float height;
    void graphic(Graphic& g, const uidetail::NodeState& s) {
        if (s.alpha <= 0) return;
        if (s.hasClip && outside(g, s.clip)) return;
        g.Draw(r, s.alpha);
    }
    // Rows of a long list mostly sit outside their mask: skip them before any geometry.
    static bool outside(const Graphic& g, const Rect& area) {
        Vec2 c[4];
        g.transform().worldCorners(c);
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
            y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
        }
        return x1 < area.x || x0 > area.x + area.w || y1 < area.y || y0 > area.y + area.h;
    }
    void pushClip(const Rect& w, const RectMask*) { r.pushClipRect({w.x, height - (w.y + w.h), w.w, w.h}); }
    void popClip() { r.popClipRect(); }
};
}  // namespace

void UISystem::Install(Engine& engine) {
    EventSystem* es = engine.FindObjectOfType<EventSystem>(true);
    if (es && !es->hooks_.empty()) return;
    if (!es) {
        GameObject* o = GameObject::Create("EventSystem", engine.persistentRoot());
        es = o->AddComponent<EventSystem>();
    }
    // Hooks capture nothing: the frame loop copies them, and a capture-free callable copies
    // without allocating.
    es->hooks_.push_back(engine.AddHook(Phase::Input, [] {
        if (EventSystem* s = EventSystem::current()) s->Process();
    }));
    es->hooks_.push_back(engine.AddHook(Phase::Layout, [] { UILayout::Run(); }));
    es->hooks_.push_back(engine.AddHook(Phase::Draw, [] { UIRenderer::DrawAll(); }, kDrawOrder));
}

namespace {
struct LayoutRunState {
    uint64_t changesSeen = ~uint64_t(0);  // the change count before the last pass
    Vec2 screen;
    long passes = 0;
};
LayoutRunState& runState() {
    static LayoutRunState s;
    return s;
}
}  // namespace

long UILayout::passes() { return runState().passes; }

void UILayout::Run() {
    // A pass that changed something runs again on the next frame, so a layout whose sizes settle
    // over two passes settles as it did when every frame ran one.
    LayoutRunState& state = runState();
    const Vec2 screen = Canvas::ScreenSize();
    if (LayoutChanges::Count() == state.changesSeen && screen == state.screen) return;
    state.changesSeen = LayoutChanges::Count();
    state.screen = screen;
    ++state.passes;
    auto& groups = groupScratch();
    groups.clear();
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            c->FitToScreen();
            collectGroups(*c->gameObject(), groups);
        }
    runGroups(groups);
}

void UILayout::Rebuild(GameObject& root) {
    // A tween may set a scroll position every frame, which lands here: keep the list's storage.
    // A nested call (from code a layout pass runs) gets a list of its own.
    static std::vector<LayoutGroup*> scratch;
    static bool busy = false;
    if (busy) {
        std::vector<LayoutGroup*> groups;
        collectGroups(root, groups);
        runGroups(groups);
        return;
    }
    busy = true;
    scratch.clear();
    collectGroups(root, scratch);
    runGroups(scratch);
    busy = false;
}

void UIRenderer::DrawAll() {
    Renderer* r = Renderer::Get();
    if (!r) return;
    static std::vector<Canvas*> roots;
    Canvas::SortedRoots(roots);
    DrawVisitor v{*r, r->logicalSize().y};
    for (Canvas* c : roots) uidetail::WalkCanvas(*c, v);
}

}  // namespace engine
