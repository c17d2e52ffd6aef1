/*
 * Tests closed outlines and cuts them into convex pieces, keeping no state between calls.
 * SplitOutline drives the rest: it refuses bad input in a fixed order, turns the ring
 * counter-clockwise, then returns it whole if it is convex and small enough or clips it into
 * triangles. The later steps rely on the earlier checks having passed. Turns and sides are read
 * from the sign of one cross product.
 */
#include "engine/physics2d/ShapeGeometry2D.h"

#include <algorithm>
#include <cmath>

namespace engine::shape2d {
namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn. (0,0), (1,0), (0,1) gives
// 1; swapping the last two gives -1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Segments ab and cd share a point (touching counts).
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // A proper crossing puts the ends of each segment strictly on opposite sides of the other. A
    // zero means an end lies on the other's line, which the checks below settle.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {  // r on pq, given collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

// Needs a counter-clockwise triangle. Points on its border count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

std::string num(int i) { return std::to_string(i); }

}  // namespace

float SignedArea2(const std::vector<Vec2>& pts) {
    double sum = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        // Summed in double because large products nearly cancel when a small outline lies far from
        // the origin.
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum);
}

bool IsConvex(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    // Straight corners pass. A five-pointed star drawn in one stroke also turns left at each
    // corner, so crossing edges must be ruled out beforehand.
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < 0) return false;
    return true;
}

bool FindRepeatedPoint(const std::vector<Vec2>& pts, float minLength, int& i, int& j) {
    int n = static_cast<int>(pts.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (Vec2::distance(pts[a], pts[b]) < minLength) {
                i = a;
                j = b;
                return true;
            }
    return false;
}

bool FindCrossingEdges(const std::vector<Vec2>& pts, int& edgeA, int& edgeB) {
    int n = static_cast<int>(pts.size());
    if (n < 4) return false;
    for (int a = 0; a < n; ++a)
        for (int b = a + 2; b < n; ++b) {
            if (a == 0 && b == n - 1) continue;  // neighbours through the closing edge
            if (segmentsMeet(pts[a], pts[(a + 1) % n], pts[b], pts[(b + 1) % n])) {
                edgeA = a;
                edgeB = b;
                return true;
            }
        }
    return false;
}

bool SplitOutline(const std::vector<Vec2>& input, float minLength, int maxCorners,
                  std::vector<std::vector<Vec2>>& pieces, std::string& error) {
    pieces.clear();
    int n = static_cast<int>(input.size());
    if (n < 3) {
        error = "a polygon needs at least 3 points, this one has " + num(n);
        return false;
    }
    // Comparisons with NaN are false, so such a point would slip through the distance and area
    // checks below.
    for (Vec2 p : input)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            error = "a polygon point is not a finite number";
            return false;
        }
    int ri = 0, rj = 0;
    if (FindRepeatedPoint(input, minLength, ri, rj)) {
        error = "polygon points " + num(ri) + " and " + num(rj) + " repeat the same place";
        return false;
    }
    int ea = 0, eb = 0;
    if (FindCrossingEdges(input, ea, eb)) {
        error = "polygon edges " + num(ea) + " and " + num(eb) + " cross";
        return false;
    }
    float area2 = SignedArea2(input);
    if (std::fabs(area2) < minLength * minLength) {
        error = "the polygon has no area (its points lie on one line)";
        return false;
    }
    std::vector<Vec2> ring = input;
    // IsConvex and the ear test both read a left turn as convex, which holds only for a
    // counter-clockwise ring.
    if (area2 < 0) std::reverse(ring.begin(), ring.end());
    if (IsConvex(ring) && n <= maxCorners) {
        pieces.push_back(std::move(ring));
        return true;
    }
    // Ear clipping: cut off a corner that holds no other point until a triangle is left.
    float minArea2 = minLength * minLength;
    while (ring.size() > 3) {
        int m = static_cast<int>(ring.size());
        bool cut = false;
        for (int i = 0; i < m && !cut; ++i) {
            Vec2 a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            float turn = cross(a, b, c);
            if (turn == 0) {  // a point on a straight stretch adds nothing
                ring.erase(ring.begin() + i);
                cut = true;
                break;
            }
            if (turn < 0) continue;
            bool empty = true;
            for (int k = 0; k < m && empty; ++k) {
                if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
                // In the L (0,0), (2,0), (2,1), (1,1), (1,2), (0,2), the corner at (0,0) is
                // refused because (1,1) lies on the line from (0,2) to (2,0); the corner at (2,0)
                // is cut first.
                if (insideTriangle(ring[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            // A sliver yields no piece, but its corner still goes, so the ring keeps shrinking.
            // Both sides of the test are doubled areas.
            if (turn >= minArea2) pieces.push_back({a, b, c});
            ring.erase(ring.begin() + i);
            cut = true;
        }
        // A full pass without a cut would repeat forever. Pieces already made are discarded so
        // that a failure never returns part of a shape.
        if (!cut) {
            error = "the polygon could not be split into convex pieces";
            pieces.clear();
            return false;
        }
    }
    if (cross(ring[0], ring[1], ring[2]) >= minArea2) pieces.push_back(ring);
    if (pieces.empty()) {
        error = "the polygon has no area (its points lie on one line)";
        return false;
    }
    return true;
}

}  // namespace engine::shape2d
