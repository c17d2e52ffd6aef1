#include "engine/render/OutlineTracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Cell corners c0 top-left, c1 top-right, c2 bottom-right, c3 bottom-left (image rows, y down);
// cell edges 0 top, 1 right, 2 bottom, 3 left. Each segment runs from one edge to another with the
// inside on the same hand, so the exit edge of one cell is the entry edge of its neighbour.
struct Segment {
    int8_t from, to;
};
struct CellCase {
    int count = 0;
    Segment seg[2]{};
};

// Segments of each corner case; index 16 and 17 are the saddles 5 and 10 with their inside corners
// joined through the cell (used when the cell centre is inside too).
const std::array<CellCase, 18>& caseTable() {
    static const std::array<CellCase, 18> table = [] {
        // Unoriented edge pairs per case.
        const int pairs[18][4] = {
            {-1, -1, -1, -1}, {3, 0, -1, -1}, {0, 1, -1, -1}, {3, 1, -1, -1}, {1, 2, -1, -1}, {3, 0, 1, 2},
            {0, 2, -1, -1},   {3, 2, -1, -1}, {2, 3, -1, -1}, {0, 2, -1, -1}, {0, 1, 2, 3},   {1, 2, -1, -1},
            {1, 3, -1, -1},   {0, 1, -1, -1}, {3, 0, -1, -1}, {-1, -1, -1, -1}, {0, 1, 2, 3}, {3, 0, 1, 2},
        };
        const Vec2 corner[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Vec2 mid[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        std::array<CellCase, 18> out{};
        for (int c = 0; c < 18; ++c) {
            const int bits = c == 16 ? 5 : c == 17 ? 10 : c;
            for (int s = 0; s < 2 && pairs[c][2 * s] >= 0; ++s) {
                int a = pairs[c][2 * s], b = pairs[c][2 * s + 1];
                const Vec2 d = mid[b] - mid[a];
                // The smaller side of the segment holds corners of one kind only: orient by it.
                int sideCount[2] = {0, 0}, sideInside[2] = {0, 0};
                Vec2 sideSum[2];
                for (int k = 0; k < 4; ++k) {
                    const Vec2 r = corner[k] - mid[a];
                    const int side = d.x * r.y - d.y * r.x > 0 ? 1 : 0;
                    ++sideCount[side];
                    sideInside[side] += (bits >> k) & 1;
                    sideSum[side] += corner[k];
                }
                const int small = sideCount[1] < sideCount[0] ? 1 : 0;
                const bool smallIsInside = sideInside[small] > 0;
                // Keep the inside on side 1 (positive cross product in image coordinates).
                if ((small == 1) != smallIsInside) std::swap(a, b);
                out[c].seg[out[c].count++] = {int8_t(a), int8_t(b)};
            }
        }
        return out;
    }();
    return table;
}

struct Grid {
    int gw = 0, gh = 0;  // samples, one-pixel border of zeros around the picture
    std::vector<float> v;
    float cutoff = 0.5f;
    float at(int x, int y) const { return v[size_t(y) * gw + x]; }
    bool in(int x, int y) const { return at(x, y) > cutoff; }
    // Edge ids: 2 * sample index, +1 for the vertical edge going down from the sample.
    int hEdge(int x, int y) const { return 2 * (y * gw + x); }
    int vEdge(int x, int y) const { return 2 * (y * gw + x) + 1; }
    // Crossing point of an edge in grid coordinates, kept off the samples so that crossings of
    // different edges can never coincide.
    Vec2 crossing(int edge) const {
        const int s = edge / 2, x = s % gw, y = s / gw;
        const bool vertical = edge & 1;
        const float a = at(x, y), b = vertical ? at(x, y + 1) : at(x + 1, y);
        float t = b != a ? (cutoff - a) / (b - a) : 0.5f;
        t = std::clamp(t, 1e-3f, 1 - 1e-3f);
        return vertical ? Vec2{float(x), y + t} : Vec2{x + t, float(y)};
    }
};

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Drops points that lie on the straight line between their neighbours, going on the same way.
std::vector<Vec2> mergeStraightRuns(const std::vector<Vec2>& p) {
    std::vector<Vec2> out;
    const size_t n = p.size();
    if (n < 4) return p;
    auto straight = [](Vec2 a, Vec2 b, Vec2 c) {
        const Vec2 u = b - a, w = c - b;
        return std::fabs(cross(u, w)) <= 1e-5f * u.length() * w.length() && Vec2::dot(u, w) > 0;
    };
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = out.empty() ? p[n - 1] : out.back();
        if (!straight(prev, p[i], p[(i + 1) % n])) out.push_back(p[i]);
    }
    // The first kept point was judged against the original last point; check it again.
    while (out.size() > 3 && straight(out.back(), out.front(), out[1])) out.erase(out.begin());
    return out;
}

}  // namespace

float ClosedPathLength(const std::vector<Vec2>& path) {
    float sum = 0;
    for (size_t i = 0; i < path.size(); ++i) sum += Vec2::distance(path[i], path[(i + 1) % path.size()]);
    return sum;
}

float SignedArea(const std::vector<Vec2>& path) {
    double sum = 0;
    for (size_t i = 0; i < path.size(); ++i) sum += cross(path[i], path[(i + 1) % path.size()]);
    return float(sum / 2);
}

std::vector<Vec2> TraceOutline(const Sprite& sprite, float alphaCutoff) {
    if (!sprite.texture || sprite.pixelsPerUnit <= 0) return {};
    const Texture& tex = *sprite.texture;
    const int x0 = std::max(0, int(std::floor(sprite.region.x))), y0 = std::max(0, int(std::floor(sprite.region.y)));
    const int x1 = std::min(tex.width(), int(std::ceil(sprite.region.x + sprite.region.w)));
    const int y1 = std::min(tex.height(), int(std::ceil(sprite.region.y + sprite.region.h)));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || tex.pixels().size() < size_t(tex.width()) * tex.height() * 4) return {};

    Grid g;
    g.gw = w + 2, g.gh = h + 2;
    g.cutoff = alphaCutoff;
    g.v.assign(size_t(g.gw) * g.gh, 0.f);
    const uint8_t* px = tex.pixels().data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g.v[size_t(y + 1) * g.gw + x + 1] = px[(size_t(y0 + y) * tex.width() + x0 + x) * 4 + 3] / 255.f;

    // Link every crossing edge to the next one along its contour.
    std::vector<int> next(size_t(g.gw) * g.gh * 2, -1);
    const auto& table = caseTable();
    for (int cy = 0; cy + 1 < g.gh; ++cy)
        for (int cx = 0; cx + 1 < g.gw; ++cx) {
            int bits = g.in(cx, cy) | g.in(cx + 1, cy) << 1 | g.in(cx + 1, cy + 1) << 2 | g.in(cx, cy + 1) << 3;
            if (bits == 0 || bits == 15) continue;
            if (bits == 5 || bits == 10) {
                const float centre = (g.at(cx, cy) + g.at(cx + 1, cy) + g.at(cx + 1, cy + 1) + g.at(cx, cy + 1)) / 4;
                if (centre > alphaCutoff) bits = bits == 5 ? 16 : 17;
            }
            const int edge[4] = {g.hEdge(cx, cy), g.vEdge(cx + 1, cy), g.hEdge(cx, cy + 1), g.vEdge(cx, cy)};
            for (int s = 0; s < table[bits].count; ++s) next[edge[table[bits].seg[s].from]] = edge[table[bits].seg[s].to];
        }

    // Walk every loop; keep the one enclosing the largest area (holes lie inside their shape's
    // outer loop, so the largest loop is always an outer boundary).
    std::vector<uint8_t> seen(next.size(), 0);
    std::vector<Vec2> best, loop;
    double bestArea = 0;
    for (size_t start = 0; start < next.size(); ++start) {
        if (next[start] < 0 || seen[start]) continue;
        loop.clear();
        for (int e = int(start); e >= 0 && !seen[e]; e = next[e]) {
            seen[e] = 1;
            loop.push_back(g.crossing(e));
        }
        const double area = std::fabs(SignedArea(loop));
        if (area > bestArea) bestArea = area, best.swap(loop);
    }
    if (best.size() < 3) return {};

    // Grid coordinates to local units: grid sample k is pixel k - 1, whose centre is k - 0.5.
    best = mergeStraightRuns(best);
    const float ppu = sprite.pixelsPerUnit;
    const Vec2 pivotPx{sprite.pivot.x * w, sprite.pivot.y * h};
    std::vector<Vec2> out;
    out.reserve(best.size());
    for (Vec2 p : best) {
        const Vec2 local{(p.x - 0.5f - pivotPx.x) / ppu, ((h - (p.y - 0.5f)) - pivotPx.y) / ppu};
        if (out.empty() || !(out.back() == local)) out.push_back(local);
    }
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    if (SignedArea(out) < 0) std::reverse(out.begin(), out.end());
    return out.size() >= 3 ? out : std::vector<Vec2>{};
}

}  // namespace engine
