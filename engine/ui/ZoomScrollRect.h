#pragma once
// Scroll view whose content also zooms: with two fingers (a pinch that starts over the view) or
// with the mouse wheel over it. The zoom is about the pinch midpoint or the mouse point: the
// content's pivot moves there first without moving the picture, so that point stays put while
// the scale changes. The scale approaches the target zoom smoothly (unscaled time, in Update).
// From the start of a pinch until every finger is lifted the view does not pan, so lifting one
// finger of two does not turn the rest of the gesture into a drag.
#include "engine/platform/Pinch.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class ZoomScrollRect : public Behaviour<ZoomScrollRect, ScrollRect> {
public:
    float minZoom = 1, maxZoom = 3;
    // Share of the gap between scale and target closed per second (at most all of it a frame).
    float zoomLerpSpeed = 10;
    // Each wheel step multiplies the target zoom by 1 + this (negative steps shrink it).
    float wheelZoomStep = 0.1f;

    float targetZoom() const { return target_; }
    // The content's current scale (x).
    float zoom() const;
    bool pinching() const { return pinching_; }
    bool panLocked() const { return pinching_ || panLocked_; }
    const PinchState& pinch() const { return reader_.state(); }

    // Asks for a zoom (held in [minZoom, maxZoom]) about a UI point.
    void ZoomAbout(float zoom, Vec2 uiPoint);
    // Back to the content's rest place, pivot and scale at once (its pose when the view first
    // ran), with no pinch or pan lock left.
    void ResetZoom();

    void OnScroll(PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;
    bool contentLocked() const override { return panLocked(); }

private:
    void captureRest();
    // Moves the content's pivot under a UI point without moving the content on screen.
    void pivotTo(Vec2 uiPoint);
    void approach(float dt);
    float clampZoom(float z) const;

    PinchReader reader_;
    float target_ = 1, startZoom_ = 1, startDistance_ = 0;
    bool pinching_ = false, panLocked_ = false;
    struct Rest {
        const GameObject* content = nullptr;
        Vec2 pivot, anchored;
        Vec3 scale{1, 1, 1};
    } rest_;
};

}  // namespace engine
