// Outline tracing: shape and length of traced silhouettes, and the path's own guarantees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "engine/render/OutlineTracer.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265f;

// A sprite whose alpha comes from f(pixel centre x, y) in pixels, y down.
std::shared_ptr<Sprite> alphaSprite(const char* name, int w, int h, const std::function<float(float, float)>& f) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = std::clamp(f(x + 0.5f, y + 0.5f), 0.f, 1.f);
            px.insert(px.end(), {255, 255, 255, uint8_t(std::lround(a * 255))});
        }
    return SpriteCache::FromPixels(name, w, h, std::move(px));
}

// Anti-aliased coverage of a disc edge at distance d from the centre.
float edge(float radius, float d) { return radius + 0.5f - d; }

void expectCleanPath(const std::vector<Vec2>& path) {
    ASSERT_GE(path.size(), 3u);
    std::set<std::pair<float, float>> distinct;
    for (size_t i = 0; i < path.size(); ++i) {
        distinct.insert({path[i].x, path[i].y});
        EXPECT_GT(Vec2::distance(path[i], path[(i + 1) % path.size()]), 1e-6f) << "zero-length edge at " << i;
    }
    EXPECT_EQ(distinct.size(), path.size()) << "a point repeats";
    EXPECT_GT(SignedArea(path), 0) << "not counter-clockwise";
}
}  // namespace

TEST(OutlineTracer, CircleIsTracedRoundAndMeasuresRight) {
    const float r = 28;
    auto disc = alphaSprite("trace-disc", 64, 64, [&](float x, float y) { return edge(r, std::hypot(x - 32, y - 32)); });
    const auto path = TraceOutline(*disc, 0.5f);
    expectCleanPath(path);
    const float ru = r / disc->pixelsPerUnit;
    for (Vec2 p : path) EXPECT_NEAR(p.length(), ru, 0.6f / disc->pixelsPerUnit);
    EXPECT_NEAR(SignedArea(path), kPi * ru * ru, 0.01f * kPi * ru * ru);
    EXPECT_NEAR(ClosedPathLength(path), 2 * kPi * ru, 0.01f * 2 * kPi * ru);
}

TEST(OutlineTracer, RingGivesItsOuterEdgeOnly) {
    const float outer = 40, inner = 20;
    auto ring = alphaSprite("trace-ring", 96, 96, [&](float x, float y) {
        const float d = std::hypot(x - 48, y - 48);
        return std::min(edge(outer, d), d - inner + 0.5f);
    });
    const auto path = TraceOutline(*ring, 0.5f);
    expectCleanPath(path);
    const float ru = outer / ring->pixelsPerUnit;
    for (Vec2 p : path) EXPECT_NEAR(p.length(), ru, 0.6f / ring->pixelsPerUnit);
    EXPECT_NEAR(SignedArea(path), kPi * ru * ru, 0.01f * kPi * ru * ru);  // the hole is not subtracted
}

TEST(OutlineTracer, HardSquareKeepsOnlyItsCornersAndFollowsPivotAndScale) {
    // 10x10 opaque pixels at 2..11 in a 16x16 picture; a hard edge crosses midway between centres.
    auto square = alphaSprite("trace-square", 16, 16, [](float x, float y) {
        return x > 2 && x < 12 && y > 2 && y < 12 ? 1.f : 0.f;
    });
    square->pixelsPerUnit = 10;
    square->pivot = {0, 0};
    const auto path = TraceOutline(*square);
    expectCleanPath(path);
    // Straight runs merge: four sides and four cut corners.
    EXPECT_EQ(path.size(), 8u);
    for (Vec2 p : path) {
        EXPECT_GE(p.x, 0.2f - 1e-4f);
        EXPECT_LE(p.x, 1.2f + 1e-4f);
        EXPECT_GE(p.y, 0.4f - 1e-4f);  // rows 2..11 from the top of 16 are 0.4..1.4 up from the bottom
        EXPECT_LE(p.y, 1.4f + 1e-4f);
    }
}

TEST(OutlineTracer, LargestShapeWinsAndEmptyGivesNothing) {
    auto two = alphaSprite("trace-two", 64, 32, [](float x, float y) {
        return std::max(edge(6, std::hypot(x - 10, y - 16)), edge(12, std::hypot(x - 44, y - 16)));
    });
    const auto path = TraceOutline(*two);
    expectCleanPath(path);
    for (Vec2 p : path) EXPECT_GT(p.x, 0.f);  // the big disc is right of the pivot
    auto empty = alphaSprite("trace-empty", 8, 8, [](float, float) { return 0.f; });
    EXPECT_TRUE(TraceOutline(*empty).empty());
    // Diagonal neighbours only: a checkerboard of single pixels still gives clean paths.
    auto checker = alphaSprite("trace-checker", 9, 9, [](float x, float y) { return (int(x) + int(y)) % 2 ? 0.f : 1.f; });
    expectCleanPath(TraceOutline(*checker));
}
