#pragma once
// Float RGBA raster with premultiplied alpha: compositing and filtering stay linear and simple.
#include <cstddef>
#include <vector>

namespace forge {

struct Image {
    int w = 0, h = 0;
    std::vector<float> px;  // r, g, b, a per pixel, premultiplied, 0..1

    Image() = default;
    Image(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0.0f) {}
    float* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
    const float* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// src over dst, with src placed at (ox, oy) in dst and scaled by opacity.
void compositeOver(Image& dst, const Image& src, int ox = 0, int oy = 0, float opacity = 1.0f);
// dst keeps only where src is transparent.
void compositeErase(Image& dst, const Image& src, float opacity = 1.0f);
// Resampling with a Mitchell-Netravali filter, widened when shrinking so every source pixel counts.
Image resize(const Image& src, int width, int height);
// The smallest rectangle holding every pixel with visible alpha; empty image stays empty.
Image trimmed(const Image& src);
// Separable Gaussian blur of a single channel; outside the raster counts as zero.
void blur(std::vector<float>& channel, int w, int h, double sigma);

// 8-bit straight RGBA rows, as stored in PNG.
std::vector<unsigned char> toRgba8(const Image& img);

}  // namespace forge
