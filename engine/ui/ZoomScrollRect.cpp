/*
 * Turns pinch and wheel input into a target zoom, then eases the content's scale toward it in each
 * Update. Both inputs first put the content's pivot under the chosen point, so later scale steps
 * grow the picture around it. The content's starting pose is recorded before any of this changes
 * it, for the reset to restore.
 */
#include "engine/ui/ZoomScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace engine {
namespace {
constexpr float kSettled = 0.001f;  // scale this close to the target is the target
}

float ZoomScrollRect::clampZoom(float z) const {
    // Swapped limits still form a valid range; NaN or infinity gives the lower one.
    const float lo = std::min(minZoom, maxZoom), hi = std::max(minZoom, maxZoom);
    return std::isfinite(z) ? std::clamp(z, lo, hi) : lo;
}

float ZoomScrollRect::zoom() const {
    const GameObject* c = content();
    return c ? c->transform().localScale().x : 1.f;
}

void ZoomScrollRect::captureRest() {
    const GameObject* c = content();
    // Repeat calls stop here; new content replaces the pose and restarts the target from its own
    // scale.
    if (!c || rest_.content == c) return;
    const Transform& t = c->transform();
    rest_ = {c, t.pivot(), t.anchoredPosition(), t.localScale()};
    target_ = clampZoom(t.localScale().x);
}

void ZoomScrollRect::pivotTo(Vec2 ui) {
    GameObject* c = content();
    if (!c) return;
    Transform& t = c->transform();
    const Vec2 size = t.size();
    const Affine2 m = t.localToWorld();
    if (size.x <= 0 || size.y <= 0 || m.a * m.d - m.b * m.c == 0) return;
    const Vec2 local = m.inverse().apply(ui);  // from the current pivot
    // Taken before the pivot changes. With width 200 and local.x 50 the pivot's x grows by 0.25,
    // and setPosition then puts the moved pivot on this point.
    const Vec2 anchor = m.apply(local);
    t.setPivot(t.pivot() + Vec2{local.x / size.x, local.y / size.y});
    t.setPosition({anchor, t.position().z});
}

void ZoomScrollRect::ZoomAbout(float z, Vec2 ui) {
    // Must come first: for new content it overwrites target_.
    captureRest();
    target_ = clampZoom(z);
    pivotTo(ui);
}

void ZoomScrollRect::ResetZoom() {
    pinching_ = panLocked_ = false;
    StopMovement();
    GameObject* c = content();
    if (!c) return;
    captureRest();
    Transform& t = c->transform();
    t.setPivot(rest_.pivot);
    t.setAnchoredPosition(rest_.anchored);
    t.setLocalScale(rest_.scale);
    target_ = clampZoom(rest_.scale.x);
}

void ZoomScrollRect::OnScroll(PointerEventData& e) {
    // The wheel zooms here instead of scrolling; not in the middle of a drag, whose anchor the
    // pivot step would shift.
    if (!content() || dragging() || e.scrollDelta == 0) return;
    captureRest();
    // A delta of 1 takes a target of 2 to 2.2; the floor keeps large negative deltas from making
    // the factor zero or negative.
    const float factor = std::max(0.01f, 1 + e.scrollDelta * wheelZoomStep);
    ZoomAbout(target_ * factor, e.position);
}

void ZoomScrollRect::Update() {
    GameObject* c = content();
    if (!c) return;
    captureRest();
    const PinchState& p = reader_.Update();
    if (p.began) {
        // Only a pinch that starts over the view zooms it.
        if (viewport()->transform().containsWorldPoint(p.midpoint)) {
            pinching_ = panLocked_ = true;
            StopMovement();
            startZoom_ = target_;
            startDistance_ = p.distance;
            pivotTo(p.midpoint);
        }
    } else if (p.active && pinching_) {
        if (startDistance_ <= PinchState::kMinDistance) {
            // Fingers that started on one point: measure from the first real distance.
            startDistance_ = p.distance;
            startZoom_ = target_;
        } else {
            // Measured from the pinch's start, so frames do not compound: 1.5 with fingers going
            // from 100 to 150 apart gives 2.25.
            target_ = clampZoom(startZoom_ * p.distance / startDistance_);
        }
    }
    if (!p.active) pinching_ = false;
    if (Input::touchCount() == 0) panLocked_ = false;
    approach(Time::unscaledDeltaTime());
}

void ZoomScrollRect::approach(float dt) {
    Transform& t = content()->transform();
    const float s = t.localScale().x;
    if (s == target_) return;
    // At speed 10 and dt 0.02, a scale of 1 heading for 2 becomes 1.2.
    const float next = std::abs(s - target_) <= kSettled ? target_ : s + (target_ - s) * clamp01(zoomLerpSpeed * dt);
    t.setLocalScale({next, next, next});
}

void ZoomScrollRect::OnDisable() {
    pinching_ = panLocked_ = false;
    reader_.Reset();
    ScrollRect::OnDisable();
}

}  // namespace engine
