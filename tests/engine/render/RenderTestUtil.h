#pragma once
// Shared helpers for the drawing tests: a headless renderer per test and pixel probes.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::test {

struct Pixel {
    int r, g, b, a;
};

// Headless 1080x1920 target, so one logical pixel is one output pixel.
class HeadlessRenderer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Renderer::InitHeadless(1080, 1920)); }
    void TearDown() override { Renderer::Shutdown(); }
    Renderer& r() { return *Renderer::Get(); }
    void grab() { pixels_ = r().readPixels(w_, h_); }
    Pixel at(int x, int y) const {
        const uint8_t* p = &pixels_[(size_t(y) * w_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Fraction of pixels inside [x0,x1)x[y0,y1) that differ from the clear colour.
    int inkCount(int x0, int y0, int x1, int y1, Pixel background) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel p = at(x, y);
                if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 24)
                    ++n;
            }
        return n;
    }
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

inline bool near(Pixel p, Pixel q, int tol = 3) {
    return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, const Pixel& p) {
    return o << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

}  // namespace engine::test
