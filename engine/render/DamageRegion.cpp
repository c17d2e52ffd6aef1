/*
 * Collects the pixel rectangles to redraw, cut to the bounds, and merges them into a short list.
 * Since add just appends, simplify has to run before the rectangles are free of overlap; include
 * runs it itself after enlarging one.
 */
#include "engine/render/DamageRegion.h"

#include <algorithm>

namespace engine {

// Disjoint inputs give an inverted rectangle, such as x0 20 with x1 10, which empty() reports as
// empty.
PixelRect PixelRect::intersection(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::united(const PixelRect& o) const {
    // An empty input is skipped because its coordinates would stretch the union, to the origin for
    // a default rectangle.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageRegion::add(const PixelRect& r) {
    const PixelRect cut = r.intersection(bounds_);
    if (!cut.empty()) rects_.push_back(cut);
}

bool DamageRegion::include(const PixelRect& r) {
    const PixelRect cut = r.intersection(bounds_);
    bool grew = false;
    for (PixelRect& d : rects_)
        if (d.intersects(cut) && !d.contains(cut)) {
            d = d.united(cut);
            grew = true;
        }
    if (grew) simplify();
    // After true, the larger rectangles may cut through draws tested earlier, so those need
    // testing again.
    return grew;
}

void DamageRegion::simplify() {
    auto near = [](const PixelRect& a, const PixelRect& b) {
        // With a.x1 at 10, b.x0 at 41 is near and 42 is not.
        return a.x0 < b.x1 + kMergeGap && b.x0 < a.x1 + kMergeGap && a.y0 < b.y1 + kMergeGap &&
               b.y0 < a.y1 + kMergeGap;
    };
    // The scan restarts after a merge, because the union may now be near a rectangle already
    // passed. Each merge removes one, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j)
                if (near(rects_[i], rects_[j])) {
                    rects_[i] = rects_[i].united(rects_[j]);
                    rects_.erase(rects_.begin() + long(j));
                    merged = true;
                    break;
                }
    }
    if (rects_.size() > kMostRects) {
        PixelRect all;
        for (const PixelRect& r : rects_) all = all.united(r);
        rects_.assign(1, all);
    }
}

long DamageRegion::area() const {
    long a = 0;
    for (const PixelRect& r : rects_) a += r.area();
    return a;
}

}  // namespace engine
