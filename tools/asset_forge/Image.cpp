/*
 * Blends, resamples, crops and blurs float rasters, and converts them to bytes at the end.
 * Everything works on premultiplied colour, so the same weights apply to all four channels, and
 * only toRgba8 divides the alpha out again. Resizing builds a list of source weights per output
 * column and row with filterTaps, then runs one horizontal and one vertical pass over them. The
 * blur also makes two passes, but over a bare channel whose size the caller passes in.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace forge {

// Parts of src that fall outside dst are skipped, so any offset works, including negative ones.
// With opacity 0.5, an opaque white source over opaque black leaves 0.5 in each colour and alpha
// 1.
void compositeOver(Image& dst, const Image& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst.h) continue;
        for (int x = 0; x < src.w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst.w) continue;
            const float* s = src.at(x, y);
            float* d = dst.at(dx, dy);
            float a = s[3] * opacity;
            if (a <= 0.0f) continue;
            float k = 1.0f - a;
            for (int c = 0; c < 3; ++c) d[c] = s[c] * opacity + d[c] * k;
            d[3] = a + d[3] * k;
        }
    }
}

// Walks both rasters with one index and takes no offset, so src must be the same size as dst.
// Colour is scaled along with alpha to keep the pixels premultiplied.
void compositeErase(Image& dst, const Image& src, float opacity) {
    for (size_t i = 0; i < dst.px.size(); i += 4) {
        float k = 1.0f - src.px[i + 3] * opacity;
        for (int c = 0; c < 4; ++c) dst.px[i + c] *= k;
    }
}

namespace {

// Gives 8/9 at 0 and 1/18 at distance 1, dips slightly below zero between 1 and 2, and is 0 from 2
// on.
double mitchell(double x) {
    constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
    x = std::abs(x);
    if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2) return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

// The source pixels that feed one output pixel: weights[k] belongs to source index first + k.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Tap> filterTaps(int srcSize, int dstSize) {
    double scale = static_cast<double>(srcSize) / dstSize;
    // Shrinking stretches the filter by the scale, and enlarging keeps it at its natural width.
    // From 100 to 25 pixels the scale is 4, so the support reaches 8 source pixels to each side.
    double widen = std::max(1.0, scale);
    double support = 2.0 * widen;
    std::vector<Tap> taps(dstSize);
    for (int i = 0; i < dstSize; ++i) {
        double center = (i + 0.5) * scale;
        int lo = static_cast<int>(std::floor(center - support));
        int hi = static_cast<int>(std::ceil(center + support));
        Tap& t = taps[i];
        t.first = std::max(0, lo);
        double sum = 0;
        std::vector<double> w;
        for (int s = t.first; s <= std::min(hi, srcSize - 1); ++s) {
            double v = mitchell((s + 0.5 - center) / widen);
            w.push_back(v);
            sum += v;
        }
        // Dividing by the sum makes the weights add up to 1, also near the borders where part of
        // the filter was cut off. Without it flat areas would change brightness.
        for (double v : w) t.weights.push_back(static_cast<float>(sum != 0 ? v / sum : 0));
    }
    return taps;
}

}  // namespace

Image resize(const Image& src, int width, int height) {
    if (src.w == 0 || src.h == 0 || width <= 0 || height <= 0) return Image(std::max(0, width), std::max(0, height));
    auto tx = filterTaps(src.w, width);
    auto ty = filterTaps(src.h, height);
    // The width is resampled first, so this raster has the new width but still the old height. It
    // is not clamped; only the final pass limits the values.
    Image mid(width, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const Tap& t = tx[x];
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* s = src.at(t.first + static_cast<int>(k), y);
                for (int c = 0; c < 4; ++c) acc[c] += s[c] * t.weights[k];
            }
            std::copy(acc, acc + 4, mid.at(x, y));
        }
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const Tap& t = ty[y];
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* s = mid.at(x, t.first + static_cast<int>(k));
                for (int c = 0; c < 4; ++c) acc[c] += s[c] * t.weights[k];
            }
            // The filter's small negative lobes may overshoot; keep colour within premultiplied bounds.
            float a = std::clamp(acc[3], 0.0f, 1.0f);
            float* d = out.at(x, y);
            for (int c = 0; c < 3; ++c) d[c] = std::clamp(acc[c], 0.0f, a);
            d[3] = a;
        }
    }
    return out;
}

Image trimmed(const Image& src) {
    int x0 = src.w, y0 = src.h, x1 = -1, y1 = -1;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (src.at(x, y)[3] > 1.0f / 512) {
                x0 = std::min(x0, x); y0 = std::min(y0, y);
                x1 = std::max(x1, x); y1 = std::max(y1, y);
            }
    // No pixel passed the alpha test, so there is no rectangle to copy and the result is 0 by 0.
    if (x1 < 0) return Image();
    Image out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.h; ++y) std::copy(src.at(x0, y0 + y), src.at(x0, y0 + y) + out.w * 4, out.at(0, y));
    return out;
}

void blur(std::vector<float>& ch, int w, int h, double sigma) {
    if (sigma <= 0.0) return;
    // Three sigmas hold nearly all of the bell: sigma 2 gives r = 6 and 13 weights, scaled below
    // to add up to 1.
    int r = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> k(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[i + r] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (float& v : k) v = static_cast<float>(v / sum);
    std::vector<float> tmp(ch.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            // The loop bounds keep x + i inside the row. The weights cut off are not made up for,
            // which is how the outside counts as zero and values fade towards the edge.
            for (int i = std::max(-r, -x); i <= std::min(r, w - 1 - x); ++i) acc += ch[static_cast<size_t>(y) * w + x + i] * k[i + r];
            tmp[static_cast<size_t>(y) * w + x] = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = std::max(-r, -y); i <= std::min(r, h - 1 - y); ++i) acc += tmp[static_cast<size_t>(y + i) * w + x] * k[i + r];
            ch[static_cast<size_t>(y) * w + x] = acc;
        }
}

std::vector<unsigned char> toRgba8(const Image& img) {
    std::vector<unsigned char> out(img.px.size());
    auto q = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < img.px.size(); i += 4) {
        float a = img.px[i + 3];
        unsigned char a8 = q(a);
        out[i + 3] = a8;
        // Fully transparent pixels get zero colour, which also keeps a zero alpha out of the
        // division below.
        if (a8 == 0) { out[i] = out[i + 1] = out[i + 2] = 0; continue; }
        // Undoes the premultiplication: 0.25 at alpha 0.5 becomes 0.5 and is stored as 128.
        for (int c = 0; c < 3; ++c) out[i + c] = q(img.px[i + c] / a);
    }
    return out;
}

}  // namespace forge
