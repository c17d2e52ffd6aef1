/*
 * Turns a polyline into a triangle mesh and draws it through the camera view. Draw takes the
 * points in world space, has BuildMesh lay two vertices beside each kept point, and converts the
 * vertices to the logical canvas last, so the width is measured in world units. The constant-width
 * overload fills per-point lists and hands them to the general one, which holds the join and index
 * logic.
 */
#include "engine/world/WorldLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
Vec2 normalized(Vec2 v) {
    // A zero vector comes back as zero, which the mitre code relies on to detect a line that
    // doubles back.
    const float l = v.length();
    return l > 0 ? v / l : Vec2{};
}
Vec2 perp(Vec2 v) { return {-v.y, v.x}; }
}  // namespace

std::vector<Vec2> WorldLine::worldPoints() const {
    if (useWorldSpace) return points;
    const Affine2 m = transform().localToWorld();
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(m.apply(p));
    return out;
}

void WorldLine::BuildMesh(const std::vector<Vec2>& input, float width, bool loop, Color color,
                          std::vector<Vertex>& v, std::vector<int>& idx) {
    BuildMesh(input, std::vector<float>(input.size(), width), std::vector<Color>(input.size(), color), loop, v, idx);
}

void WorldLine::BuildMesh(const std::vector<Vec2>& input, const std::vector<float>& widths,
                          const std::vector<Color>& colors, bool loop, std::vector<Vertex>& v, std::vector<int>& idx) {
    v.clear();
    idx.clear();
    // Both outputs are already cleared, so lists of unequal length leave an empty mesh rather than
    // old triangles.
    if (widths.size() != input.size() || colors.size() != input.size()) return;
    std::vector<Vec2> p;
    std::vector<float> w;
    std::vector<Color> c;
    for (size_t i = 0; i < input.size(); ++i)
        if (p.empty() || Vec2::distance(p.back(), input[i]) > 1e-6f) p.push_back(input[i]), w.push_back(widths[i]), c.push_back(colors[i]);
    // A loop given as A, B, C, A repeats its start; dropping the repeat keeps the wrap-around
    // segment from having zero length.
    if (loop && p.size() > 2 && Vec2::distance(p.front(), p.back()) <= 1e-6f) p.pop_back(), w.pop_back(), c.pop_back();
    const int n = int(p.size());
    // The n < 2 test must come first, because max_element on an empty list gives an iterator that
    // can't be dereferenced.
    if (n < 2 || *std::max_element(w.begin(), w.end()) <= 0) return;
    loop = loop && n > 2;
    for (int i = 0; i < n; ++i) {
        const float width = std::max(w[i], 0.f), half = width / 2;
        const bool first = i == 0 && !loop, last = i == n - 1 && !loop;
        const Vec2 in = first ? Vec2{} : normalized(p[i] - p[(i + n - 1) % n]);
        const Vec2 out = last ? Vec2{} : normalized(p[(i + 1) % n] - p[i]);
        Vec2 offset;
        if (first) offset = perp(out) * half;
        else if (last) offset = perp(in) * half;
        else {
            Vec2 miter = normalized(perp(in) + perp(out));
            if (miter == Vec2{}) miter = perp(in);  // the line doubles back
            // The cosine of half the turn lengthens the offset so both edges keep their width: for
            // width 2 and a right angle, 1 / 0.707 gives about 1.41. A full reversal gives -1,
            // which the floor of 1e-3 keeps from flipping the offset, and the cap then limits it
            // to 4.
            const float cosHalf = Vec2::dot(miter, perp(out));
            offset = miter * std::min(half / std::max(cosHalf, 1e-3f), width * 2);
        }
        v.push_back({p[i] + offset, c[i], {0, 1}});
        v.push_back({p[i] - offset, c[i], {0, 0}});
    }
    const int segments = loop ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        // The modulo closes a loop: with three points, segment 2 has a = 4 and b = 0, joining the
        // last pair of vertices to the first.
        const int a = 2 * s, b = 2 * ((s + 1) % n);
        for (int k : {a, b, b + 1, a, b + 1, a + 1}) idx.push_back(k);
    }
}

void WorldLine::Draw(Renderer& r, const Camera2D& view) {
    if (color.a <= 0) return;
    static std::vector<Vertex> v;
    static std::vector<int> idx;
    BuildMesh(worldPoints(), width, loop, color, v, idx);
    if (idx.empty()) return;
    for (Vertex& x : v) x.pos = view.worldToLogical(x.pos);
    r.drawTriangles(nullptr, v, idx);
}

}  // namespace engine
