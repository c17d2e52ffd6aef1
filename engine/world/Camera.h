#pragma once
// Orthographic world camera. World space is y up; the camera looks down +z at the xy plane and
// shows orthographicSize world units above and below its position. Rotation is not applied.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera2D.h"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    // Tag that makes a camera the main one ahead of untagged cameras.
    static constexpr const char* kMainTag = "MainCamera";

    float orthographicSize = 5;
    // When set, the visible canvas is filled with backgroundColor before world sprites draw.
    bool clearBackground = false;
    Color backgroundColor = Color::rgba8(49, 77, 121);

    // First enabled camera on an active object tagged kMainTag, else the first enabled one
    // (in the order they were enabled); null when there is none.
    static Camera* main();
    static const std::vector<Camera*>& All();

    // Pointer position in UI space (logical pixels, y up, origin bottom-left) to world (z = 0).
    Vec3 ScreenToWorldPoint(Vec2 ui) const;
    // World point to UI space.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // Width over height of the output; 1080/1920 without a renderer.
    float aspect() const;
    // Logical pixels per world unit.
    float pixelsPerUnit() const { return view().pixelsPerUnit(); }
    Rect visibleWorldRect() const { return view().visibleWorldRect(); }

    // The projection at the camera's current position (logical canvas, y down).
    Camera2D view() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
