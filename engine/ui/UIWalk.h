#pragma once
// Internal: the walk over a canvas tree shared by drawing, raycasts and layout. It visits active
// objects in hierarchy order, carrying canvas-group alpha, raycast blocking and the mask clip,
// and leaves out nested canvases that sort themselves (they are walked as roots of their own).
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine::uidetail {

inline float& axisRef(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float axisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

inline Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

struct NodeState {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool hasClip = false;
    Rect clip;  // UI world space, y up
};

inline UIComponent* asUI(Component* c) {
    if (!c->isUI() || c->destroyed() || !c->enabled()) return nullptr;
    return static_cast<UIComponent*>(c);
}

inline void applyGroup(NodeState& s, const CanvasGroup& g) {
    if (g.ignoreParentGroups()) {
        s.alpha = g.alpha();
        s.blocksRaycasts = g.blocksRaycasts();
    } else {
        s.alpha *= g.alpha();
        s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts();
    }
}

inline void applyMask(NodeState& s, const Rect& r) {
    s.clip = s.hasClip ? intersect(s.clip, r) : r;
    s.hasClip = true;
}

// State the groups and masks at and above `from` impose (for canvases nested under others);
// `masks`, when given, receives the masks in the order they were applied.
inline NodeState StateAbove(const GameObject* from, std::vector<const RectMask*>* masks = nullptr) {
    NodeState s;
    bool groupsDone = false;
    for (const GameObject* o = from; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            UIComponent* u = asUI(c.get());
            if (!u) continue;
            if ((u->uiKind() & UIComponent::kCanvasGroup) && !groupsDone) {
                auto* g = static_cast<CanvasGroup*>(u);
                s.alpha *= g->alpha();
                s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
                stop = stop || g->ignoreParentGroups();
            }
            if (u->uiKind() & UIComponent::kMask) {
                applyMask(s, static_cast<RectMask*>(u)->worldRect());
                if (masks) masks->push_back(static_cast<RectMask*>(u));
            }
            if (u->uiKind() & UIComponent::kNoRaycast) s.blocksRaycasts = false;
        }
        groupsDone = groupsDone || stop;
    }
    return s;
}

// Visitor: graphic(Graphic&, const NodeState&), pushClip(const Rect& worldRect, const RectMask*
// mask, null for the masks above a nested canvas), popClip().
template <class Visitor>
void Walk(GameObject& o, const NodeState& parent, Visitor& v, bool isRoot) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    NodeState s = parent;
    const RectMask* mask = nullptr;
    Graphic* graphics[4];  // more than one graphic on an object is rare; extra ones are not drawn
    int graphicCount = 0;
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        UIComponent* u = asUI(comps[i].get());
        if (!u) continue;
        const uint8_t k = u->uiKind();
        if ((k & UIComponent::kCanvas) && !isRoot && static_cast<Canvas*>(u)->overrideSorting()) return;
        if (k & UIComponent::kCanvasGroup) applyGroup(s, *static_cast<CanvasGroup*>(u));
        if (k & UIComponent::kNoRaycast) s.blocksRaycasts = false;
        if ((k & UIComponent::kMask) && !mask) mask = static_cast<RectMask*>(u);
        if ((k & UIComponent::kGraphic) && graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(u);
    }
    if (mask) {
        Rect r = mask->worldRect();
        applyMask(s, r);
        v.pushClip(r, mask);
    }
    for (int i = 0; i < graphicCount; ++i) v.graphic(*graphics[i], s);
    const int n = o.childCount();
    for (int i = 0; i < n; ++i) Walk(*o.child(i), s, v, false);
    if (mask) v.popClip();
}

// Walks one self-sorting canvas with the state imposed from above it.
template <class Visitor>
void WalkCanvas(Canvas& c, Visitor& v) {
    GameObject* o = c.gameObject();
    NodeState s = c.isRootCanvas() ? NodeState{} : StateAbove(o->parent());
    if (s.hasClip) v.pushClip(s.clip, nullptr);
    Walk(*o, s, v, true);
    if (s.hasClip) v.popClip();
}

}  // namespace engine::uidetail
