#pragma once
// Automatic layout of a rect's children, run in the layout phase. Sizes are found bottom-up and
// applied top-down, the horizontal axis fully before the vertical one, so a wrapping label or a
// flexible grid knows its width before its height is asked for.
//
// Children are taken in sibling order: active rect children without LayoutElement::ignoreLayout.
// A disabled group leaves its children where it last put them.
#include "engine/core/LayoutChanges.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIComponent.h"

namespace engine {

// Per-child overrides of the sizes a layout group uses (negative = not set).
class LayoutElement : public Behaviour<LayoutElement, UIComponent> {
public:
    LayoutElement() { uiKind_ = kLayoutElement; }
    bool ignoreLayout() const { return ignoreLayout_; }
    void setIgnoreLayout(bool on) { ignoreLayout_ = on; LayoutChanges::Mark(); }
    // Read by the next layout pass that runs: set them where the element is added (which counts
    // as a change), or mark a change after editing them later.
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

private:
    bool ignoreLayout_ = false;
};

// Whether a group sizes its own rect (like a content size fitter) along an axis.
enum class FitMode { Unconstrained, PreferredSize };

class LayoutGroup : public UIComponent {
public:
    LayoutGroup() { uiKind_ = kLayoutGroup; }

    const Padding& padding() const { return padding_; }
    void setPadding(Padding p) { padding_ = p; LayoutChanges::Mark(); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor a) { childAlignment_ = a; LayoutChanges::Mark(); }
    // PreferredSize: the group's own rect takes its preferred size (a scroll content that grows
    // with its rows). The rect's pivot stays put.
    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void setFit(FitMode horizontal, FitMode vertical) {
        fit_[0] = horizontal, fit_[1] = vertical;
        LayoutChanges::Mark();
    }

    // Sizes found by the last calculation along an axis (0 x, 1 y).
    float minSize(int axis) const { return min_[axis]; }
    float preferredSize(int axis) const { return preferred_[axis]; }
    float flexibleSize(int axis) const { return flexible_[axis]; }

    // One axis of a layout pass; the layout system calls them in the order described above.
    virtual void CalculateLayout(int axis) = 0;
    virtual void SetLayout(int axis) = 0;
    // Resizes the group's own rect where it fits its content (before SetLayout of that axis).
    void applyFitForLayout(int axis) { applyFit(axis); }

    // Layout sizes of any rect child: from its LayoutElement, else its group, else its graphic.
    struct ChildSizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    static ChildSizes SizesOf(GameObject& child, int axis);
    static bool Ignored(const GameObject& child);

protected:
    // Calls fn(GameObject&) for each child the layout takes, in sibling order.
    template <class Fn>
    void forEachChild(Fn&& fn);
    int childCount();
    // Where content of `requiredSpace` (padding excluded) starts along an axis, from the rect's
    // left or top edge, given the child alignment.
    float startOffset(int axis, float requiredSpace) const;
    float alignmentOnAxis(int axis) const;
    // Places a child's rect along one axis: `pos` from the left/top edge, `size` long. The child
    // is anchored at the group's top-left.
    static void SetChildAlongAxis(GameObject& child, int axis, float pos, float size);
    static void SetChildAlongAxis(GameObject& child, int axis, float pos);
    void setInputs(int axis, float min, float preferred, float flexible);
    void applyFit(int axis);

    Padding padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    float min_[2] = {0, 0}, preferred_[2] = {0, 0}, flexible_[2] = {0, 0};
};

// Children in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float s) { spacing_ = s; LayoutChanges::Mark(); }
    // Controlled: the group sets the child's size from its layout sizes; otherwise the child
    // keeps its own size along that axis.
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    void setChildControlSize(bool width, bool height) {
        control_[0] = width, control_[1] = height;
        LayoutChanges::Mark();
    }
    // Spread leftover space: controlled children grow into it, others are spaced out.
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void setChildForceExpand(bool width, bool height) {
        expand_[0] = width, expand_[1] = height;
        LayoutChanges::Mark();
    }
    bool reverseArrangement() const { return reverse_; }
    void setReverseArrangement(bool on) { reverse_ = on; LayoutChanges::Mark(); }

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

protected:
    bool isVertical_ = false;

private:
    ChildSizes childSizes(GameObject& child, int axis) const;
    float spacing_ = 0;
    bool control_[2] = {false, false};
    bool expand_[2] = {false, false};
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() { isVertical_ = false; }
};

class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() { isVertical_ = true; }
};

template <class Fn>
void LayoutGroup::forEachChild(Fn&& fn) {
    GameObject* self = gameObject();
    const int n = self->childCount();
    for (int i = 0; i < n; ++i) {
        GameObject* c = self->child(i);
        if (c->activeSelf() && c->transform().isRect() && !Ignored(*c)) fn(*c);
    }
}

}  // namespace engine
