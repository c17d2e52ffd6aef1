#include "bench/EngineWork.h"

#include "bench/CpuClock.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/MaskedSprite.h"
#include "engine/render/OutlineTracer.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace bench {
namespace {

// Best CPU milliseconds of `runs` calls; `prepare` runs untimed before each one.
double bestMs(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double t0 = cpuNow();
        work();
        best = std::min(best, (cpuNow() - t0) * 1000.0);
    }
    return best;
}

std::shared_ptr<Sprite> painted(const char* name, int w, int h, const std::function<void(int, int, uint8_t*)>& f) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f(x, y, &px[(size_t(y) * w + x) * 4]);
    return SpriteCache::FromPixels(name, w, h, std::move(px));
}

// An anti-aliased disc edge: coverage of a pixel at distance d from a circle of radius r.
uint8_t cover(float r, float d) { return uint8_t(std::clamp(r + 0.5f - d, 0.f, 1.f) * 255); }
}  // namespace

void PrintEngineWork() {
    std::printf("\n%-34s %12s\n", "engine work", "CPU");

    // An 8 x 8 jigsaw of a 1024 x 1024 picture: each piece a three-cell window (384 x 384 pixels)
    // cut by four edge masks.
    auto picture = painted("bench-picture", 1024, 1024, [](int x, int y, uint8_t* p) {
        p[0] = uint8_t(x / 4), p[1] = uint8_t(y / 4), p[2] = uint8_t((x ^ y) & 255), p[3] = 255;
    });
    auto knob = painted("bench-knob", 128, 128, [](int x, int y, uint8_t* p) {
        const bool body = y >= 43;  // the middle third and below stay
        p[0] = p[1] = p[2] = 255;
        p[3] = body ? 255 : cover(10, std::hypot(x + 0.5f - 64, y + 0.5f - 43));
    });
    const int n = 8;
    const double composeMs = bestMs(
        3, [] { MaskedSpriteCache::Clear(); },
        [&] {
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    MaskedSpriteRequest request{picture, {(c - 1.f) / n, (r - 1.f) / n, 3.f / n, 3.f / n}, {}, 384, 384};
                    for (int edge = 0; edge < 4; ++edge) request.masks.push_back({knob, edge});
                    ComposeMaskedSprite(request);
                }
        });
    MaskedSpriteCache::Clear();
    std::printf("%-34s %9.1f ms\n", "composing 64 masked pieces", composeMs);

    // A silhouette of 512 x 512 pixels: a disc with bumps round its edge.
    auto silhouette = painted("bench-silhouette", 512, 512, [](int x, int y, uint8_t* p) {
        const float dx = x + 0.5f - 256, dy = y + 0.5f - 256;
        const float radius = 200 + 30 * std::sin(7 * std::atan2(dy, dx));
        p[0] = p[1] = p[2] = 255;
        p[3] = cover(radius, std::hypot(dx, dy));
    });
    size_t points = 0;
    const double traceMs = bestMs(3, [] {}, [&] { points = TraceOutline(*silhouette, 0.5f).size(); });
    std::printf("%-34s %9.1f ms  (%zu points)\n", "tracing a 512x512 outline", traceMs, points);
}

}  // namespace bench
