#pragma once
// Outline of a sprite's silhouette, for physics polygons and drawn contours.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;

// The outer boundary of the sprite's pixels whose alpha is above `alphaCutoff` (0..1), as one
// closed path in the sprite's local units (pixels / pixelsPerUnit, origin at the pivot, y up),
// counter-clockwise, the first point not repeated at the end.
// Marching squares over the pixel centres, each crossing placed where the alpha meets the cut-off,
// so anti-aliased edges give smooth paths. Holes are ignored; of several separate shapes the one
// enclosing the largest area wins. Consecutive points are never equal and points on a straight
// run are merged. Empty when no pixel is above the cut-off or the sprite has no CPU pixels.
// Runs on the CPU pixels wherever it is called; it does not touch the renderer.
std::vector<Vec2> TraceOutline(const Sprite& sprite, float alphaCutoff = 0.5f);

// Length of a closed path (the closing edge included) and its signed area (positive when
// counter-clockwise).
float ClosedPathLength(const std::vector<Vec2>& path);
float SignedArea(const std::vector<Vec2>& path);

}  // namespace engine
