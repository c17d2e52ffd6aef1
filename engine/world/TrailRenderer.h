#pragma once
// A fading ribbon behind a moving object. In LateUpdate (after movement, animation and physics
// sync) it lays a point wherever the object has moved at least minVertexDistance, and drops
// points older than `time` seconds of game time; the ribbon runs from the oldest point to the
// object's current position, its width and colour going from start (at the object) to end (at
// the oldest point) by age. Time scale 0 freezes it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/world/WorldRenderer.h"

namespace engine {

class TrailRenderer : public Behaviour<TrailRenderer, WorldDrawable> {
public:
    float time = 0.5f;               // seconds a point lasts
    float minVertexDistance = 0.05f;  // world units
    float startWidth = 0.2f, endWidth = 0;
    Color startColor = Color::white(), endColor = Color(1, 1, 1, 0);
    // Off: no new points (the old ones still fade). Turn it off, move, Clear and turn it on again
    // to jump without drawing a streak across.
    bool emitting = true;

    void Clear();
    // World points of the ribbon, oldest first, the object's position last while emitting.
    std::vector<Vec2> Positions() const;
    int positionCount() const { return static_cast<int>(Positions().size()); }
    // True in a frame in which the ribbon looks different from the frame before: points laid,
    // aged or dropped, or the trail cleared. A still, empty trail is not a change.
    bool ChangedThisFrame() const;

    void LateUpdate() override;
    void Draw(Renderer& renderer, const Camera2D& view) override;

protected:
    void OnEnable() override;

private:
    struct Point {
        Vec2 pos;
        double born;
    };
    Vec2 head() const;
    void changed();

    std::vector<Point> points_;
    long changedFrame_ = -1;
    bool drawn_ = false;  // the ribbon had two points or more at the last LateUpdate
};

}  // namespace engine
