#pragma once
// The part of the target a frame has to redraw: a few whole-pixel rectangles inside the output.
// Overlapping or nearby rectangles are merged, so each pixel is redrawn once and the number of
// passes over the draw list stays small.
#include <cstddef>
#include <vector>

namespace engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last pixel
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool contains(const PixelRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelRect intersection(const PixelRect& o) const;
    PixelRect united(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class DamageRegion {
public:
    explicit DamageRegion(PixelRect bounds) : bounds_(bounds) {}
    // Adds a rectangle (cut to the bounds); empty ones add nothing.
    void add(const PixelRect& r);
    // Grows the region until no rectangle cuts through `r` that intersects it: such a draw is
    // then redrawn whole. Returns whether anything grew.
    bool include(const PixelRect& r);
    // Merges rectangles that overlap or lie close; too many are replaced by their union.
    void simplify();
    const std::vector<PixelRect>& rects() const { return rects_; }
    long area() const;
    bool empty() const { return rects_.empty(); }
    void clear() { rects_.clear(); }

    // Rectangles closer than this are one (two passes over the list cost more than the gap).
    static constexpr int kMergeGap = 32;
    static constexpr std::size_t kMostRects = 6;

private:
    PixelRect bounds_;
    std::vector<PixelRect> rects_;
};

}  // namespace engine
