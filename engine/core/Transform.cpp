/*
 * Derives positions, sizes and matrices by walking from a transform up through its parents. A rect
 * stores anchors, size delta and anchored offset rather than an x and y position, so its local
 * position and size follow the parent's rect. Sizes and matrices are kept until the change counter
 * or the tree counter moves, so a write to a field they depend on must advance the counter.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec2 Transform::parentSize() const {
    const Transform* p = parent();
    return p && p->isRect_ ? p->size() : Vec2{};
}

// Without a rect parent the anchors have no effect and the origin is the reference. Under a 200 by
// 100 parent with centred pivot, both anchors at (1, 1) give (100, 50).
Vec2 Transform::anchorReference() const {
    const Transform* p = parent();
    if (!p || !p->isRect_) return {};
    Rect pr = p->rect();
    Vec2 amin{pr.x + anchorMin_.x * pr.w, pr.y + anchorMin_.y * pr.h};
    Vec2 amax{pr.x + anchorMax_.x * pr.w, pr.y + anchorMax_.y * pr.h};
    return {amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
}

Vec3 Transform::localPosition() const {
    if (!isRect_) return position_;
    return Vec3(anchorReference() + anchored_, position_.z);
}

void Transform::setLocalPosition(Vec3 p) {
    if (!isRect_) {
        position_ = p;
        ++changes_;
        return;
    }
    changeLayout(anchored_, p.xy() - anchorReference());
    position_.z = p.z;
    // Counted even if the layout did not change, since z may have.
    ++changes_;
}

Affine2 Transform::localMatrix() const {
    Computed& c = computed();
    if (!c.local) {
        c.localValue = Affine2::trs(localPosition().xy(), euler_.z, scale_.xy());
        c.local = true;
    }
    return c.localValue;
}

Affine2 Transform::localToWorld() const {
    Computed& c = computed();
    if (!c.world) {
        Affine2 m = localMatrix();
        // Each parent goes on the left, so a point passes through the nearest matrix first and the
        // root's last.
        for (const Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
        c.worldValue = m;
        c.world = true;
    }
    return c.worldValue;
}

Vec3 Transform::position() const {
    Vec3 lp = localPosition();
    const Transform* p = parent();
    if (!p) return lp;
    Vec2 w = p->localToWorld().apply(lp.xy());
    return {w.x, w.y, lp.z + p->position().z};
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    Vec2 l = p->worldToLocal().apply(world.xy());
    setLocalPosition({l.x, l.y, world.z - p->position().z});
}

float Transform::rotationZ() const {
    float r = euler_.z;
    for (const Transform* p = parent(); p; p = p->parent()) r += p->euler_.z;
    return r;
}

Vec2 Transform::lossyScale() const {
    Vec2 s = scale_.xy();
    // Scales multiply per axis and rotation is ignored: a parent scaled (2, 1) over an unscaled
    // child turned 90 degrees still gives (2, 1).
    for (const Transform* p = parent(); p; p = p->parent()) s = Vec2::scale(s, p->scale_.xy());
    return s;
}

Vec2 Transform::size() const {
    Computed& c = computed();
    if (!c.size) {
        Vec2 ps = parentSize();
        // With a parent 200 wide, anchors 0 to 1 and a delta of -20 give 180; equal anchors leave
        // just the delta.
        c.sizeValue = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
        c.size = true;
    }
    return c.sizeValue;
}

Rect Transform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void Transform::setSize(Vec2 s) {
    Vec2 ps = parentSize();
    changeLayout(sizeDelta_, {s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

Vec2 Transform::offsetMin() const { return anchored_ - Vec2::scale(sizeDelta_, pivot_); }
Vec2 Transform::offsetMax() const { return anchored_ + Vec2::scale(sizeDelta_, Vec2{1, 1} - pivot_); }

// Moves the lower-left corner and keeps the upper-right: with pivot 0.5, delta 100 and anchored 0,
// a new minimum of -30 gives offset 20, delta 80 and anchored 10, so the maximum stays 50.
void Transform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    LayoutChanges::Mark();
    ++changes_;
    sizeDelta_ -= offset;
    anchored_ += Vec2::scale(offset, Vec2{1, 1} - pivot_);
}

void Transform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    LayoutChanges::Mark();
    ++changes_;
    sizeDelta_ += offset;
    anchored_ += Vec2::scale(offset, pivot_);
}

void Transform::worldCorners(Vec2 out[4]) const {
    Rect r = rect();
    Affine2 m = localToWorld();
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.x, r.y + r.h});
    out[2] = m.apply({r.x + r.w, r.y + r.h});
    out[3] = m.apply({r.x + r.w, r.y});
}

void Transform::place(Vec2 anchor, Vec2 anchoredPos, Vec2 sz, Vec2 pv) {
    LayoutChanges::Mark();
    ++changes_;
    isRect_ = true;
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pv;
    sizeDelta_ = sz;
    anchored_ = anchoredPos;
}

void Transform::stretch(Vec2 offMin, Vec2 offMax) {
    LayoutChanges::Mark();
    ++changes_;
    isRect_ = true;
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = offMax - offMin;
    // The pivot is centred, so the anchored offset is the midpoint: 10 and -20 give -5 with a
    // delta of -30.
    anchored_ = Vec2::scale(offMin, Vec2{0.5f, 0.5f}) + Vec2::scale(offMax, Vec2{0.5f, 0.5f});
}

}  // namespace engine
