#pragma once
// Position, rotation and scale of an object, plus the rectangle layout that UI
// objects use (anchors, pivot, size). Space is y-up; UI units are canvas pixels.
#include <cstdint>

#include "engine/core/LayoutChanges.h"
#include "engine/core/Math.h"
#include "engine/core/TreeChanges.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = default;
    Transform& operator=(const Transform&) = default;

    // Moves on at every change of any transform; computed sizes and matrices are kept while it
    // and the tree stand.
    static uint64_t Changes() { return changes_; }

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    // --- plain transform ---
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return euler_; }
    void setLocalEulerAngles(Vec3 e) { euler_ = e, ++changes_; }
    float localRotationZ() const { return euler_.z; }
    void setLocalRotationZ(float degrees) { euler_.z = degrees, ++changes_; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s, ++changes_; }

    Affine2 localMatrix() const;  // local space -> parent space
    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 position() const;  // world position (z passes through the chain as a sum)
    void setPosition(Vec3 world);
    float rotationZ() const;  // summed z rotation up the chain
    Vec2 lossyScale() const;

    // --- rectangle layout (UI) ---
    bool isRect() const { return isRect_; }
    void setRect(bool on) { changeLayout(isRect_, on); }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const { return anchored_; }
    void setAnchorMin(Vec2 v) { changeLayout(anchorMin_, v); }
    void setAnchorMax(Vec2 v) { changeLayout(anchorMax_, v); }
    void setAnchors(Vec2 min, Vec2 max) { changeLayout(anchorMin_, min), changeLayout(anchorMax_, max); }
    void setPivot(Vec2 v) { changeLayout(pivot_, v); }
    void setSizeDelta(Vec2 v) { changeLayout(sizeDelta_, v); }
    void setAnchoredPosition(Vec2 v) { changeLayout(anchored_, v); }
    // Offsets of the rect's edges from its anchors (like a stretch layout).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Size in own units, and the rect in local space (pivot at the origin).
    Vec2 size() const;
    Rect rect() const;
    void setSize(Vec2 size);  // keeps anchors, adjusts sizeDelta
    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec2 out[4]) const;
    // Converts a world point into this rect's local space (pivot origin).
    Vec2 worldToLocalPoint(Vec2 world) const { return worldToLocal().apply(world); }
    // A rect squashed to zero size on screen (scale 0) contains nothing.
    bool containsWorldPoint(Vec2 world) const {
        Affine2 m = localToWorld();
        if (m.a * m.d - m.b * m.c == 0) return false;
        return rect().contains(m.inverse().apply(world));
    }

    // Convenience used by scene builders: anchor both corners at `anchor`.
    void place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    void stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

private:
    friend class GameObject;
    // Layout passes write the same values again and again: only a real change counts.
    template <class T>
    static void changeLayout(T& field, const T& value) {
        if (field == value) return;
        field = value;
        ++changes_;
        LayoutChanges::Mark();
    }
    static inline uint64_t changes_ = 0;

    // What size(), localMatrix() and localToWorld() computed, each from the very same arithmetic,
    // valid while no transform and nothing in the tree changed. Copies start empty.
    struct Computed {
        uint64_t changes = ~uint64_t{0}, tree = ~uint64_t{0};
        bool size = false, local = false, world = false;
        Vec2 sizeValue;
        Affine2 localValue, worldValue;
        Computed() = default;
        Computed(const Computed&) {}
        Computed& operator=(const Computed&) {
            changes = ~uint64_t{0};
            return *this;
        }
    };
    // The cache, emptied first when anything changed since it was filled.
    Computed& computed() const {
        if (computed_.changes != changes_ || computed_.tree != TreeChanges::Count()) {
            computed_.changes = changes_;
            computed_.tree = TreeChanges::Count();
            computed_.size = computed_.local = computed_.world = false;
        }
        return computed_;
    }
    mutable Computed computed_;
    Vec2 parentSize() const;
    Vec2 anchorReference() const;  // anchor reference point in the parent's local space

    GameObject* owner_;
    Vec3 position_;       // plain objects: local position; rect objects: only z is used
    Vec3 euler_;
    Vec3 scale_{1, 1, 1};
    bool isRect_ = false;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100}, anchored_;
};

}  // namespace engine
