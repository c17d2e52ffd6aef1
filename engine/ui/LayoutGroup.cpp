/*
 * Measures a group's children and places them in a row or a column. For each axis,
 * CalculateLayout() sums the child sizes or takes their maximum and stores the totals through
 * setInputs(); applyFit() may then resize the group, and SetLayout() weighs those totals against
 * the rect's size. CalculateLayout() therefore has to come first on an axis, and nested groups
 * before the group that holds them, since SizesOf() reads a child group's stored totals and does
 * not compute them. Both passes ask childSizes() about a child, so they work from the same rules.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalk.h"

namespace engine {
using uidetail::axisOf;
using uidetail::axisRef;

namespace {
// Clamp that tolerates lo > hi (lo wins), as sizes can ask for it.
float clampSize(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

bool LayoutGroup::Ignored(const GameObject& child) {
    for (auto& c : child.components()) {
        UIComponent* u = uidetail::asUI(c.get());
        // The kind bit is what makes the static_cast valid, here and in SizesOf().
        if (u && (u->uiKind() & kLayoutElement) && static_cast<LayoutElement*>(u)->ignoreLayout()) return true;
    }
    return false;
}

// Walks the components once. The first group supplies all three sizes and replaces a graphic's
// preferred size even when the graphic came earlier; a graphic supplies only the preferred size.
// The first LayoutElement is remembered and applied last, so it overrides both wherever it sits in
// the list.
LayoutGroup::ChildSizes LayoutGroup::SizesOf(GameObject& child, int axis) {
    ChildSizes s;
    const LayoutElement* element = nullptr;
    bool fromGroup = false, fromGraphic = false;
    for (auto& c : child.components()) {
        UIComponent* u = uidetail::asUI(c.get());
        if (!u) continue;
        const uint8_t k = u->uiKind();
        if ((k & kLayoutElement) && !element) element = static_cast<LayoutElement*>(u);
        if ((k & kLayoutGroup) && !fromGroup) {
            auto* g = static_cast<LayoutGroup*>(u);
            s.min = g->minSize(axis);
            s.preferred = g->preferredSize(axis);
            s.flexible = g->flexibleSize(axis);
            fromGroup = true;
        }
        if ((k & kGraphic) && !fromGraphic && !fromGroup) {
            float v = 0;
            if (static_cast<Graphic*>(u)->PreferredSize(axis, v)) {
                s.preferred = v;
                fromGraphic = true;
            }
        }
    }
    if (element) {
        const float mn = axis == 0 ? element->minWidth : element->minHeight;
        const float pf = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float fl = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        // Each override counts on its own: with a measured preferred width of 80, an element that
        // sets only minWidth 100 gives min 100, and the max below then lifts preferred to 100.
        if (mn >= 0) s.min = mn;
        if (pf >= 0) s.preferred = pf;
        if (fl >= 0) s.flexible = fl;
    }
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

int LayoutGroup::childCount() {
    int n = 0;
    forEachChild([&](GameObject&) { ++n; });
    return n;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    // Gives 0, 0.5 or 1 as the share of free space left before the content: anchor value 5 is 1
    // across and 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = axisOf(transform().size(), axis);
    // A 200 wide rect with 10 padding on each side and 80 of content, centred, starts at 10 + (200
    // - 100) * 0.5 = 60. Content that does not fit makes the difference negative and moves the
    // start back.
    return (axis == 0 ? padding_.left : padding_.top) + (available - required) * alignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos, float size) {
    Transform& t = child.transform();
    t.setAnchors({0, 1}, {0, 1});
    Vec2 sd = t.sizeDelta();
    axisRef(sd, axis) = size;
    t.setSizeDelta(sd);
    Vec2 ap = t.anchoredPosition();
    const Vec2 pivot = t.pivot();
    // Positions are measured to the pivot, with y pointing up: pos 10, size 40 and a pivot of 0.5
    // give x = 30, or y = -30.
    axisRef(ap, axis) = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
    t.setAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos) {
    // Keep the child's current size; switching its anchors to a point must not change it.
    Transform& t = child.transform();
    const Vec2 size = t.size();
    t.setAnchors({0, 1}, {0, 1});
    Vec2 sd = t.sizeDelta();
    // Writes back the size on the other axis; the call below sets the one along `axis`.
    axisRef(sd, 1 - axis) = axisOf(size, 1 - axis);
    t.setSizeDelta(sd);
    SetChildAlongAxis(child, axis, pos, axisOf(size, axis));
}

void LayoutGroup::setInputs(int axis, float mn, float preferred, float flexible) {
    min_[axis] = mn;
    preferred_[axis] = std::max(mn, preferred);
    flexible_[axis] = flexible;
}

void LayoutGroup::applyFit(int axis) {
    if (fit_[axis] != FitMode::PreferredSize) return;
    Transform& t = transform();
    Vec2 s = t.size();
    if (axisOf(s, axis) == preferred_[axis]) return;
    axisRef(s, axis) = preferred_[axis];
    t.setSize(s);
}

// ---- rows and columns ----

LayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::childSizes(GameObject& child, int axis) const {
    ChildSizes s;
    if (!control_[axis]) {
        // With min equal to preferred, a shortage of space in the group does not shrink this
        // child's cell.
        s.min = s.preferred = axisOf(child.transform().size(), axis);
    } else {
        s = SizesOf(child, axis);
    }
    // Expansion guarantees one share of the surplus; a child that already asks for 3 keeps 3.
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
    const float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
    // True for the axis the children do not follow: the width of a column or the height of a row.
    // Children overlap on that axis, so the largest one counts; along the other they add up.
    const bool across = isVertical_ != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    int n = 0;
    forEachChild([&](GameObject& child) {
        const ChildSizes s = childSizes(child, axis);
        if (across) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPreferred = std::max(s.preferred + pad, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
            ++n;
        }
    });
    if (!across && n > 0) {
        // Every child added a gap after itself, so the last one is taken off: 40 and 60 with
        // spacing 5 and no padding give 110 - 5 = 105. An empty group has no gap to remove and
        // keeps just its padding.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    setInputs(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const float size = axisOf(transform().size(), axis);
    const float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
    const bool across = isVertical_ != (axis == 1);
    const float align = alignmentOnAxis(axis);
    if (across) {
        const float inner = size - pad;
        forEachChild([&](GameObject& child) {
            const ChildSizes s = childSizes(child, axis);
            // A child without flexible size stops at its preferred size and is aligned in the
            // rest; a flexible one fills the inner space. When the inner space is below its
            // minimum, the minimum wins and the child sticks out.
            const float required = clampSize(inner, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = startOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float inCell = (required - axisOf(child.transform().size(), axis)) * align;
                SetChildAlongAxis(child, axis, start + inCell);
            }
        });
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float perFlexible = 0;
    const float surplus = size - preferred_[axis];
    if (surplus > 0) {
        // Nobody takes the surplus, so the whole block is aligned instead. The padding is
        // subtracted because startOffset() adds it again.
        if (flexible_[axis] == 0) pos = startOffset(axis, preferred_[axis] - pad);
        else if (flexible_[axis] > 0) perFlexible = surplus / flexible_[axis];
    }
    float minMaxLerp = 0;
    // With less than the preferred space, all children shrink by the same fraction: min 100,
    // preferred 200 and size 150 give 0.5, halfway between each child's two sizes. The check
    // avoids dividing by zero.
    if (min_[axis] != preferred_[axis]) minMaxLerp = clamp01((size - min_[axis]) / (preferred_[axis] - min_[axis]));
    auto place = [&](GameObject& child) {
        const ChildSizes s = childSizes(child, axis);
        const float childSize = lerp(s.min, s.preferred, minMaxLerp) + s.flexible * perFlexible;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            // The child keeps its size and is aligned inside its cell, while pos still advances by
            // the full cell.
            const float inCell = (childSize - axisOf(child.transform().size(), axis)) * align;
            SetChildAlongAxis(child, axis, pos + inCell);
        }
        pos += childSize + spacing_;
    };
    if (!reverse_) {
        forEachChild(place);
    } else {
        GameObject* self = gameObject();
        for (int i = self->childCount(); i-- > 0;) {
            GameObject* c = self->child(i);
            // Has to filter exactly as forEachChild() does, or the children placed would not match
            // the totals measured.
            if (c->activeSelf() && c->transform().isRect() && !Ignored(*c)) place(*c);
        }
    }
}

}  // namespace engine
