/*
 * Draws a repeating picture by cutting its texture window into one quad per repeat. The setters
 * and Scroll() skip calls that change nothing; otherwise they go through touched(), which stamps
 * the current frame for ChangedThisFrame() and requests another. Draw() keeps no state of its own
 * beyond reused buffers and works from the window as it stands.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {
float wrap01(float v) {
    v -= std::floor(v);
    // For a tiny negative v, such as -1e-9, v - floor(v) rounds up to exactly 1, which would fall
    // outside [0, 1).
    return v >= 1 ? 0 : v;
}
// More repeats than this across one rect are not worth drawing one by one.
constexpr int kMaxRepeats = 64;
}  // namespace

void RawImage::touched() {
    changedFrame_ = Time::frameCount();
    // A scroll is usually one step of many: ask for the next frame so the caller's Update runs.
    if (Engine::Exists()) Engine::Get().RequestFrame();
}

void RawImage::setTexture(std::shared_ptr<Sprite> s) {
    if (s == texture_) return;
    texture_ = std::move(s);
    touched();
}

void RawImage::setUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    touched();
}

void RawImage::Scroll(Vec2 delta) {
    if (delta == Vec2{}) return;
    uvRect_.x = wrap01(uvRect_.x + delta.x);
    uvRect_.y = wrap01(uvRect_.y + delta.y);
    touched();
}

void RawImage::setColor(Color c) {
    if (c == color()) return;
    Graphic::setColor(c);
    touched();
}

bool RawImage::ChangedThisFrame() const { return changedFrame_ == Time::frameCount(); }

void RawImage::Draw(Renderer& r, float alpha) {
    const Color c = drawColor(alpha);
    const Rect d = transform().rect();
    const Rect uv = uvRect_;
    if (c.a <= 0 || d.w == 0 || d.h == 0 || uv.w <= 0 || uv.h <= 0) return;
    const Affine2 m = transform().localToWorld();
    const float logicalH = r.logicalSize().y;
    auto place = [&](float u, float v) {
        // Maps the window linearly onto the rect: the window's corner lands on (d.x, d.y) and its
        // far edge on the opposite side. The early return above keeps uv.w and uv.h from being
        // zero here.
        const Vec2 local{d.x + (u - uv.x) / uv.w * d.w, d.y + (v - uv.y) / uv.h * d.h};
        return ToRenderer(m.apply(local), logicalH);
    };
    // One quad per repeat of the picture the window crosses, each with coordinates inside 0..1.
    const int u0 = int(std::floor(uv.x)), v0 = int(std::floor(uv.y));
    const int u1 = std::min(u0 + kMaxRepeats, int(std::ceil(uv.x + uv.w))), v1 = std::min(v0 + kMaxRepeats, int(std::ceil(uv.y + uv.h)));
    // Shared by all instances and cleared on each draw, so the vectors keep their capacity between
    // calls.
    static std::vector<Vertex> verts;
    static std::vector<int> idx;
    verts.clear();
    idx.clear();
    for (int tv = v0; tv < v1; ++tv)
        for (int tu = u0; tu < u1; ++tu) {
            // Cuts the window to this repeat; subtracting tu below brings it back into 0..1. A
            // window at x 0.75 with width 1 gives 0.75..1 from repeat 0, then 0..0.75 from repeat
            // 1.
            const float ua = std::max(uv.x, float(tu)), ub = std::min(uv.x + uv.w, float(tu + 1));
            const float va = std::max(uv.y, float(tv)), vb = std::min(uv.y + uv.h, float(tv + 1));
            if (ub <= ua || vb <= va) continue;
            const int base = int(verts.size());
            verts.push_back({place(ua, va), c, {ua - tu, va - tv}});
            verts.push_back({place(ua, vb), c, {ua - tu, vb - tv}});
            verts.push_back({place(ub, vb), c, {ub - tu, vb - tv}});
            verts.push_back({place(ub, va), c, {ub - tu, va - tv}});
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        }
    if (!idx.empty()) r.drawTriangles(texture_.get(), verts, idx, greyscale());
}

}  // namespace engine
