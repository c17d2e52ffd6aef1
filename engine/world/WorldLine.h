#pragma once
// A polyline of constant width in world space (drawn paths, trails), as triangles with mitred
// joins. Sharp turns cap the mitre at twice the width.
#include <vector>

#include "engine/core/Math.h"
#include "engine/world/WorldRenderer.h"

namespace engine {

struct Vertex;

class WorldLine : public Behaviour<WorldLine, WorldDrawable> {
public:
    std::vector<Vec2> points;
    float width = 0.1f;  // world units; not scaled by the transform
    Color color = Color::white();
    bool loop = false;           // joins the last point back to the first
    bool useWorldSpace = true;   // false: points are in the object's local space

    void SetPositions(std::vector<Vec2> p) { points = std::move(p); }
    void AddPoint(Vec2 p) { points.push_back(p); }
    void Clear() { points.clear(); }
    int positionCount() const { return static_cast<int>(points.size()); }

    // The line's points in world space.
    std::vector<Vec2> worldPoints() const;
    // Triangles of a polyline (two vertices per kept point, consecutive duplicates dropped).
    static void BuildMesh(const std::vector<Vec2>& points, float width, bool loop, Color color,
                          std::vector<Vertex>& vertices, std::vector<int>& indices);
    // The same with a width and a colour per point (ribbons that taper and fade); all three
    // lists have one entry per point.
    static void BuildMesh(const std::vector<Vec2>& points, const std::vector<float>& widths,
                          const std::vector<Color>& colors, bool loop, std::vector<Vertex>& vertices,
                          std::vector<int>& indices);

    void Draw(Renderer& renderer, const Camera2D& view) override;
};

}  // namespace engine
