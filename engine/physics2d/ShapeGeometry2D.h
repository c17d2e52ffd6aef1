#pragma once
// Plane geometry the colliders need: checks that refuse shapes the physics cannot hold, and the
// split of an outline into convex pieces.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::shape2d {

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(const std::vector<Vec2>& points);
bool IsConvex(const std::vector<Vec2>& counterClockwise);
// First pair of points closer than `minLength` (i < j); false when there is none.
bool FindRepeatedPoint(const std::vector<Vec2>& points, float minLength, int& i, int& j);
// First pair of non-adjacent edges of the closed outline that cross; false when none do.
bool FindCrossingEdges(const std::vector<Vec2>& closed, int& edgeA, int& edgeB);
// Checks a closed outline (at least three distinct points, no repeated point, no crossing
// edges, an area) and splits it into convex pieces of at most `maxCorners` corners, each
// counter-clockwise. Slivers thinner than `minLength` are dropped.
bool SplitOutline(const std::vector<Vec2>& points, float minLength, int maxCorners,
                  std::vector<std::vector<Vec2>>& pieces, std::string& error);

}  // namespace engine::shape2d
