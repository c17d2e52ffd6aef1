/*
 * Moves a content object behind a viewport in response to drags, the wheel and normalized
 * positions. Positions, bounds and velocity are kept in the viewport's local space, and
 * moveContentBy() is the one place that converts a move and applies it to the content. Drag events
 * set the position directly while LateUpdate() samples the velocity; after release LateUpdate()
 * glides or springs the content, then reports the change through notifyIfMoved().
 * calculateOffset() supplies the correction that brings the content back to the view's edges, and
 * each movement type uses it differently.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWalk.h"

namespace engine {
using uidetail::axisOf;
using uidetail::axisRef;

namespace {
// How far an over-stretched content moves for a pointer movement past the edge: less and less
// the further it goes.
float rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize without reaching it: in a view of 200, a pull of 100 moves
    // about 43.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// Critically damped spring towards `target` (velocity kept by the caller).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x), which keeps the spring stable even for a long frame.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Don't overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

GameObject* ScrollRect::viewport() const {
    if (GameObject* v = viewport_.get()) return v;
    return gameObject();
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    Rect r = viewport()->transform().rect();
    return {r.min(), r.max()};
}

// Takes the content's four corners into viewport space and boxes them, so a rotated or scaled
// content is still covered.
ScrollRect::Bounds ScrollRect::contentBounds() const {
    GameObject* c = content_.get();
    if (!c) return viewBounds();
    Vec2 w[4];
    c->transform().worldCorners(w);
    const Affine2 toView = viewport()->transform().worldToLocal();
    Bounds b{toView.apply(w[0]), toView.apply(w[0])};
    for (int i = 1; i < 4; ++i) {
        Vec2 p = toView.apply(w[i]);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled the view, aligned by its pivot.
    const Bounds v = viewBounds();
    const Vec2 pivot = c->transform().pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = axisOf(v.size(), a) - axisOf(b.size(), a);
        if (excess <= 0) continue;
        // The pivot decides where the extra room goes. In a view 0..100, content at 60..100 with
        // pivot.y 1 has an excess of 60, so its centre moves from 80 to 50 and the bounds become
        // 0..100: the top edge stays and all the room is added below.
        const float center = axisOf(b.center(), a) - excess * (axisOf(pivot, a) - 0.5f);
        const float half = axisOf(v.size(), a) / 2;
        axisRef(b.min, a) = center - half;
        axisRef(b.max, a) = center + half;
    }
    return b;
}

Vec2 ScrollRect::contentPosition() const {
    GameObject* c = content_.get();
    if (!c) return {};
    return viewport()->transform().worldToLocalPoint(c->transform().position().xy());
}

// `d` is in viewport space. It is turned as a vector, without translation, into world space and
// then into the parent's space, so scaling between the two is accounted for. Axes that are
// switched off are dropped here, which covers every caller.
void ScrollRect::moveContentBy(Vec2 d) {
    GameObject* c = content_.get();
    if (!c || contentLocked()) return;
    if (!horizontal_) d.x = 0;
    if (!vertical_) d.y = 0;
    if (d == Vec2{}) return;
    Transform& t = c->transform();
    const Vec2 world = viewport()->transform().localToWorld().applyVector(d);
    const Vec2 local = t.parent() ? t.parent()->worldToLocal().applyVector(world) : world;
    if (t.isRect()) t.setAnchoredPosition(t.anchoredPosition() + local);
    else t.setLocalPosition(t.localPosition() + Vec3(local));
}

void ScrollRect::setContentPosition(Vec2 p) { moveContentBy(p - contentPosition()); }

// Returns the extra shift needed once the content has moved by `delta`, or zero where it still
// covers the view. With a view of 0..100 and content at 10..210, the gap on the left gives -10.
// The 0.001 tolerance keeps rounding errors from counting as a gap.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType_ == MovementType::Unrestricted || !content_) return offset;
    const Bounds v = viewBounds();
    Bounds c = contentBounds();
    c.min += delta;
    c.max += delta;
    if (horizontal_) {
        const float minOffset = v.min.x - c.min.x, maxOffset = v.max.x - c.max.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical_) {
        const float minOffset = v.min.y - c.min.y, maxOffset = v.max.y - c.max.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

Vec2 ScrollRect::pointerInView(Vec2 world) const { return viewport()->transform().worldToLocalPoint(world); }

Vec2 ScrollRect::normalizedPosition() {
    Vec2 out;
    if (!content_) return out;
    const Bounds v = viewBounds(), c = contentBounds();
    for (int a = 0; a < 2; ++a) {
        const float hidden = axisOf(c.size(), a) - axisOf(v.size(), a);
        // Nothing is hidden, so there is no range to divide by; the answer is 1 if the content
        // sits below or left of the view's edge, otherwise 0.
        if (hidden <= 0.001f) axisRef(out, a) = axisOf(v.min, a) > axisOf(c.min, a) + 0.001f ? 1.f : 0.f;
        else axisRef(out, a) = (axisOf(v.min, a) - axisOf(c.min, a)) / hidden;
    }
    return out;
}

void ScrollRect::setNormalizedAxis(int axis, float value) {
    GameObject* c = content_.get();
    if (!c) return;
    const Bounds v = viewBounds(), b = contentBounds();
    const float hidden = axisOf(b.size(), axis) - axisOf(v.size(), axis);
    // Inverts normalizedPosition(): the content's low edge has to lie value * hidden before the
    // view's. The value is not clamped.
    const float wantMin = axisOf(v.min, axis) - value * hidden;
    Vec2 d;
    axisRef(d, axis) = wantMin - axisOf(b.min, axis);
    if (std::abs(axisOf(d, axis)) <= 0.01f) return;
    const bool h = horizontal_, vt = vertical_;
    horizontal_ = vertical_ = true;  // setting a position works on either axis
    moveContentBy(d);
    horizontal_ = h, vertical_ = vt;
    // Stops any glide on this axis, which would otherwise carry the content away from the position
    // just set.
    axisRef(velocity_, axis) = 0;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    // Rows added this frame have not been laid out yet; size the content first.
    if (GameObject* c = content_.get()) UILayout::Rebuild(*c);
    setNormalizedAxis(0, p.x);
    setNormalizedAxis(1, p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
    if (GameObject* c = content_.get()) UILayout::Rebuild(*c);
    setNormalizedAxis(0, x);
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
    if (GameObject* c = content_.get()) UILayout::Rebuild(*c);
    setNormalizedAxis(1, y);
}

bool ScrollRect::handOffDrag(PointerEventData& e) {
    if (!handOffDrags_) return false;
    const Vec2 d = e.position - e.pressPosition;
    // Counts as across only when the stronger direction of the drag is on a disabled axis: in a
    // vertical list a drag of (30, 10) is passed on and (10, 30) is kept.
    const bool across = (!horizontal_ && std::abs(d.x) > std::abs(d.y)) || (!vertical_ && std::abs(d.y) > std::abs(d.x));
    if (!across) return false;
    // The nearest ancestor with an active drag handler takes the whole gesture; OnDrag() and
    // OnEndDrag() then forward to handOff_. If there is none, the drag stays with this object.
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        for (auto& c : o->components()) {
            if (c->destroyed() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<IBeginDragHandler*>(c.get()) || dynamic_cast<IDragHandler*>(c.get())) {
                handOff_ = c.get();
                if (auto* h = dynamic_cast<IBeginDragHandler*>(c.get())) h->OnBeginDrag(e);
                return true;
            }
        }
    return false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    // Pressing on gliding content stops it, even if no drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    handOff_.reset();
    if (e.button != 0 || !content_) return;
    if (handOffDrag(e)) return;
    // Both starting points are kept for the whole drag. OnDrag() works from the total pointer
    // travel, so rubber-band damping does not build up from event to event, and moving the pointer
    // back retraces the path.
    pointerStart_ = pointerInView(e.position);
    contentStart_ = contentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (Component* to = handOff_.get()) {
        if (auto* h = dynamic_cast<IDragHandler*>(to)) h->OnDrag(e);
        return;
    }
    if (!dragging_ || e.button != 0 || !content_) return;
    const Vec2 delta = pointerInView(e.position) - pointerStart_;
    Vec2 pos = contentStart_ + delta;
    const Vec2 now = contentPosition();
    const Vec2 offset = calculateOffset(pos - now);
    // This puts the content exactly at the edge, which is the final answer for clamped movement.
    // For elastic movement the damped part of the pull is given back below; `offset` points
    // inward, so subtracting it moves outward.
    pos += offset;
    if (movementType_ == MovementType::Elastic) {
        const Bounds v = viewBounds();
        if (offset.x != 0) pos.x -= rubberDelta(offset.x, v.size().x);
        if (offset.y != 0) pos.y -= rubberDelta(offset.y, v.size().y);
    }
    setContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (Component* to = handOff_.get()) {
        if (auto* h = dynamic_cast<IEndDragHandler*>(to)) h->OnEndDrag(e);
        handOff_.reset();
        return;
    }
    if (e.button != 0) return;
    // velocity_ is left as it is, so LateUpdate() can carry on with the glide.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content_) return;
    Vec2 d{0, -e.scrollDelta};  // away from the user shows what is above
    // A content that moves only sideways takes the wheel on x, since a vertical move would be
    // dropped.
    if (horizontal_ && !vertical_) {
        d.x = d.y;
        d.y = 0;
    }
    const Vec2 view = viewBounds().size();
    const float step = scrollSensitivity_ > 0 ? scrollSensitivity_
                                              : kWheelViewportShare * (d.x != 0 ? view.x : view.y);
    Vec2 pos = contentPosition() + d * step;
    // Only clamped movement is corrected at once; elastic content may pass the edge and is sprung
    // back by LateUpdate().
    if (movementType_ == MovementType::Clamped) pos += calculateOffset(pos - contentPosition());
    setContentPosition(pos);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    handOff_.reset();
    velocity_ = {};
    // Without this, the first drag frame after enabling again could measure speed from an outdated
    // prevPosition_.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    const float dt = Time::unscaledDeltaTime();
    const Vec2 offset = calculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 pos = contentPosition();
        for (int a = 0; a < 2; ++a) {
            float& v = axisRef(velocity_, a);
            // An overstretched axis springs back whether or not inertia is on; the two axes are
            // handled independently, so one can spring while the other glides.
            if (movementType_ == MovementType::Elastic && axisOf(offset, a) != 0) {
                float p = axisOf(pos, a);
                axisRef(pos, a) = smoothDamp(p, p + axisOf(offset, a), v, elasticity_, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia_) {
                // Raising the rate to the power of dt makes the slowdown independent of frame
                // rate: at a rate of 0.25, half a second leaves half the speed. Speeds below 1
                // unit per second are cut to zero so the glide ends.
                v *= std::pow(decelerationRate_, dt);
                if (std::abs(v) < 1) v = 0;
                axisRef(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            const Vec2 o = calculateOffset(pos - contentPosition());
            pos += o;
            // Reaching an edge ends the glide on that axis, so no speed is left pushing against
            // it.
            if (o.x != 0) velocity_.x = 0;
            if (o.y != 0) velocity_.y = 0;
        }
        setContentPosition(pos);
    }
    const Vec2 now = contentPosition();
    if (dragging_ && inertia_ && hasPrev_ && dt > 0) {
        const Vec2 v = (now - prevPosition_) / dt;
        // Blends towards the newest speed, a fifth of the way for a 0.02 s frame, so one uneven
        // frame before release does not decide the whole glide.
        velocity_ = Vec2::lerp(velocity_, v, std::min(1.f, dt * 10));
    }
    // Recorded after this frame's movement, so the next difference covers exactly one frame.
    prevPosition_ = now;
    hasPrev_ = true;
    notifyIfMoved();
}

void ScrollRect::notifyIfMoved() {
    const Vec2 n = normalizedPosition();
    // The value -1e9 on both axes means nothing has been recorded yet; the first position becomes
    // the baseline without an event.
    if (lastNotified_ == Vec2{-1e9f, -1e9f}) {
        lastNotified_ = n;
        return;
    }
    // Compares with the last reported value, not the last frame's, so a very slow drift adds up
    // until it is reported.
    if (std::abs(n.x - lastNotified_.x) < 1e-5f && std::abs(n.y - lastNotified_.y) < 1e-5f) return;
    lastNotified_ = n;
    onValueChanged.Invoke(n);
}

}  // namespace engine
