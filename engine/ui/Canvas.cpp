/*
 * Decides in which order canvases are drawn and how large the root ones are. Enabled canvases
 * enter a shared registry, from which SortedRoots picks those that sort themselves and orders them
 * by layer, sorting order and place in the tree. Layer names resolve to positions in a shared list
 * that starts with "Default" alone. A root canvas takes its rect from the screen size, either
 * whole or as a portrait column.
 */
#include "engine/ui/Canvas.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIWalk.h"

namespace engine {
namespace {
std::vector<std::string>& layers() {
    static std::vector<std::string> l{"Default"};
    return l;
}
std::set<std::string, std::less<>>& warned() {
    static std::set<std::string, std::less<>> w;
    return w;
}
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> r;
    return r;
}

}  // namespace

// Lists the sibling indices of each object from the root down, led by 1 for a persistent object
// and 0 for others, and compares the lists like words. With {0, 2, 1} against {0, 2, 1, 0} no
// shared entry differs, so the shorter list, the ancestor, comes first.
int CompareTreeOrder(const GameObject* a, const GameObject* b) {
    constexpr int kMaxDepth = 64;
    auto path = [](const GameObject* o, int* out) {
        int n = 0;
        const GameObject* top = o;
        // One slot stays free for the persistent flag added after the loop, so at most 63 levels
        // are recorded.
        for (const GameObject* p = o; p && n < kMaxDepth - 1; p = p->parent()) {
            out[n++] = p->siblingIndex();
            top = p;
        }
        out[n++] = Engine::Exists() && top->IsChildOf(Engine::Get().persistentRoot()) ? 1 : 0;
        std::reverse(out, out + n);
        return n;
    };
    int pa[kMaxDepth], pb[kMaxDepth];
    int na = path(a, pa), nb = path(b, pb);
    for (int i = 0; i < std::min(na, nb); ++i)
        if (pa[i] != pb[i]) return pa[i] - pb[i];
    return na - nb;
}

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    layers() = std::move(names);
    // A name warned about under the old list may warn once more under the new one.
    warned().clear();
    RaycastChanges::Mark();
}

const std::vector<std::string>& SortingLayers::names() { return layers(); }

int SortingLayers::IndexOf(std::string_view name) {
    const auto& l = layers();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return -1;
}

int SortingLayers::Resolve(std::string_view name) {
    int i = IndexOf(name);
    if (i >= 0) return i;
    if (warned().insert(std::string(name)).second)
        Log::warning("Canvas: unknown sorting layer '" + std::string(name) + "', drawing it in Default");
    return IndexOf("Default");
}

Canvas::Canvas() { uiKind_ = kCanvas; }

void Canvas::Awake() { FitToScreen(); }

void Canvas::OnEnable() {
    registry().push_back(this);
    FitToScreen();
}

void Canvas::OnDisable() { std::erase(registry(), this); }

Canvas* Canvas::parentCanvas() const {
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        for (auto& c : o->components())
            if (UIComponent* u = uidetail::asUI(c.get()); u && (u->uiKind() & kCanvas)) return static_cast<Canvas*>(u);
    return nullptr;
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no canvas above it.
    while (!c->overrideSorting_) {
        const Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c;
}

Vec2 Canvas::ScreenSize() {
    if (Renderer* r = Renderer::Get()) {
        Vec2 s = r->logicalSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    return {kDefaultWidth, kDefaultHeight};
}

Vec2 Canvas::ColumnSize(Vec2 screen, float* scale) {
    float k = 1;
    Vec2 size{kDefaultWidth, kDefaultHeight};
    // Tests width / height <= 9 / 16 without dividing. A 1080x2400 screen gives scale 1 and a
    // 1080x2400 rect; a 1920x1080 one gives scale 0.5625 and a 1080x1920 rect, shown 607.5 wide.
    if (screen.x * kDefaultHeight <= screen.y * kDefaultWidth) {
        k = screen.x / kDefaultWidth;
        size.y = screen.y / k;
    } else {
        k = screen.y / kDefaultHeight;
    }
    if (scale) *scale = k;
    return size;
}

void Canvas::FitToScreen() {
    if (!gameObject() || !isRootCanvas()) return;
    Transform& t = transform();
    const Vec2 s = ScreenSize();
    t.setRect(true);
    t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.setPivot({0.5f, 0.5f});
    if (portraitColumn_) {
        float k = 1;
        t.setSizeDelta(ColumnSize(s, &k));
        t.setLocalScale({k, k, 1});
    } else {
        t.setSizeDelta(s);
    }
    // With the pivot in the middle, half the screen size puts the lower left corner of a
    // full-screen rect at the origin; z keeps its value.
    t.setPosition({s.x / 2, s.y / 2, t.position().z});
}

const std::vector<Canvas*>& Canvas::All() { return registry(); }

void Canvas::SortedRoots(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : registry())
        if (!c->destroyed() && c->isActiveAndEnabled() && c->sortsItself()) out.push_back(c);
    // Tree order makes the key total, so the plain sort (no scratch buffer) is enough.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
        if (la != lb) return la < lb;
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return CompareTreeOrder(a->gameObject(), b->gameObject()) < 0;
    });
}

}  // namespace engine
