/*
 * Keeps a registry of enabled drawables and, once per draw phase, sorts and draws them through the
 * main camera. Drawables enter and leave the registry in OnEnable and OnDisable; Install adds the
 * hook that calls DrawAll, which asks Sorted for the order. A host object under the persistent
 * root holds the hook's id and removes the hook when it is destroyed.
 */
#include "engine/world/WorldRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/world/Camera.h"

namespace engine {
namespace {
// A function-local static is built on first use, so a drawable enabled early still finds a
// constructed list.
std::vector<WorldDrawable*>& registry() {
    static std::vector<WorldDrawable*> r;
    return r;
}

// Lives among the persistent objects so that installing twice into one engine is detectable
// (a static flag would survive into the next engine a test makes).
class WorldRendererHost : public Behaviour<WorldRendererHost> {
public:
    // Zero stands for no hook; Install and OnDestroy both test for it.
    int hook = 0;

protected:
    void OnDestroy() override {
        // The host may be destroyed while the engine itself is going away, so the engine is asked
        // for only if it still exists.
        if (hook && Engine::Exists()) Engine::Get().RemoveHook(hook);
        hook = 0;
    }
};

// Sibling indices from the root down, persistent objects after scene objects.
void treePath(const GameObject* o, std::vector<int>& out) {
    // The walk goes from the object up and is reversed at the end. A first child (0) of the
    // scene's third root object (2) gives {0, 2, 0}, the leading 0 marking a scene object. A
    // parent's path is a prefix of its child's, so the parent sorts first.
    out.clear();
    const GameObject* top = o;
    for (const GameObject* p = o; p; p = p->parent()) {
        out.push_back(p->siblingIndex());
        top = p;
    }
    out.push_back(Engine::Exists() && top == Engine::Get().persistentRoot() ? 1 : 0);
    std::reverse(out.begin(), out.end());
}

struct Entry {
    WorldDrawable* d;
    int layer, order;
    float z;
    std::vector<int> path;
};
}  // namespace

void WorldDrawable::OnEnable() { registry().push_back(this); }
// Enabling again appends at the end, so a drawable toggled off and on moves behind its equals in
// the final tie-break.
void WorldDrawable::OnDisable() { std::erase(registry(), this); }
const std::vector<WorldDrawable*>& WorldDrawable::All() { return registry(); }

void WorldRenderer::Install(Engine& engine) {
    if (WorldRendererHost* h = engine.FindObjectOfType<WorldRendererHost>(true); h && h->hook) return;
    GameObject* o = GameObject::Create("WorldRenderer", engine.persistentRoot());
    o->AddComponent<WorldRendererHost>()->hook = engine.AddHook(Phase::Draw, [] { DrawAll(); }, kDrawOrder);
}

void WorldRenderer::Sorted(std::vector<WorldDrawable*>& out) {
    // Kept between calls so the entries and their path vectors reuse their memory; only the first
    // n are valid in this call.
    static std::vector<Entry> entries;
    size_t n = 0;
    for (WorldDrawable* d : registry()) {
        if (d->destroyed() || !d->isActiveAndEnabled()) continue;
        if (entries.size() <= n) entries.emplace_back();
        Entry& e = entries[n++];
        e.d = d;
        e.layer = d->sortingLayerIndex();
        e.order = d->sortingOrder;
        e.z = d->transform().position().z;
        treePath(d->gameObject(), e.path);
    }
    // Pointers are taken only after the loop above, since emplace_back may move the entries.
    // Sorting pointers also avoids swapping the path vectors.
    std::vector<Entry*> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = &entries[i];
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        if (a->order != b->order) return a->order < b->order;
        if (a->z != b->z) return a->z > b->z;
        if (a->path != b->path) return a->path < b->path;
        // Several drawables on one object: the order they were enabled in.
        return std::find(registry().begin(), registry().end(), a->d) <
               std::find(registry().begin(), registry().end(), b->d);
    });
    out.clear();
    for (Entry* e : order) out.push_back(e->d);
}

void WorldRenderer::DrawAll() {
    Renderer* r = Renderer::Get();
    Camera* cam = Camera::main();
    if (!r || !cam) return;
    const Camera2D view = cam->view();
    if (cam->clearBackground) {
        const Vec2 s = r->logicalSize();
        r->drawRect(nullptr, {0, 0, s.x, s.y}, cam->backgroundColor.withAlpha(1));
    }
    static std::vector<WorldDrawable*> list;
    Sorted(list);
    // Tested again here because an earlier Draw in this pass may have disabled or destroyed a
    // later drawable.
    for (WorldDrawable* d : list)
        if (!d->destroyed() && d->isActiveAndEnabled()) d->Draw(*r, view);
}

}  // namespace engine
