/*
 * Sizes, hit-tests and draws a sprite in its transform's rect. Drawing and the alpha hit test for
 * images that are not sliced share the same aspect-fitted rectangle, so clicks line up with the
 * visible pixels. Sliced images instead map the point through their borders, and their preferred
 * size comes from the borders alone.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

Vec2 Image::nativeSize() const {
    if (!sprite_ || sprite_->pixelsPerUnit <= 0) return {};
    // A sprite with twice the reference pixels per unit takes half its pixel size.
    return sprite_->pixelSize() * (Renderer::kReferencePixelsPerUnit / sprite_->pixelsPerUnit);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    transform().setRect(true);
    transform().setSize(nativeSize());
}

Rect Image::drawnRect() const {
    Rect r = transform().rect();
    // Sliced images always fill the whole rect, since their middle stretches anyway.
    if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced) return r;
    Vec2 ns = sprite_->pixelSize();
    if (ns.x <= 0 || ns.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    const float spriteRatio = ns.x / ns.y, rectRatio = r.w / r.h;
    const Vec2 pivot = transform().pivot();
    // Shrinks the side with room to spare and splits the slack by the pivot: a 200 by 100 sprite
    // in a 100 by 100 rect becomes 50 high, and pivot y 0.5 moves it up by 25.
    if (spriteRatio > rectRatio) {
        float h = r.w / spriteRatio;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    } else {
        float w = r.h * spriteRatio;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    }
    return r;
}

namespace {
// Maps a coordinate across a 9-sliced axis (quad length `len`, borders a and b in canvas units,
// sprite borders ua and ub as fractions of the region) to the sprite's 0..1 coordinate.
float slicedUv(float x, float len, float a, float b, float ua, float ub) {
    // Borders that do not fit shrink in proportion: two of 40 in a length of 60 become 30 each,
    // leaving no middle.
    if (a + b > len && a + b > 0) {
        float f = len / (a + b);
        a *= f, b *= f;
    }
    // With length 200, borders 20 and fractions 0.25, x 10 maps to 0.125 within the border, and x
    // 100 maps to 0.25 + 80 / 160 * 0.5 = 0.5 in the middle.
    if (x < a) return a > 0 ? x / a * ua : ua;
    if (x > len - b) return b > 0 ? 1 - (len - x) / b * ub : 1 - ub;
    float mid = len - a - b;
    return mid > 0 ? ua + (x - a) / mid * (1 - ua - ub) : ua;
}
}  // namespace

bool Image::HitTest(Vec2 world) const {
    const Transform& t = transform();
    const Vec2 local = t.worldToLocalPoint(world);
    if (!t.rect().contains(local)) return false;
    // Without a threshold or a sprite the whole rect counts, including margins left by the aspect
    // fit.
    if (alphaThreshold_ <= 0 || !sprite_) return true;
    Vec2 uv;
    if (type_ == ImageType::Sliced && sprite_->hasBorder() && sprite_->pixelsPerUnit > 0) {
        const Rect r = t.rect();
        // Converts border pixels to canvas units; a larger multiplier makes the borders thinner.
        const float k = Renderer::kReferencePixelsPerUnit / sprite_->pixelsPerUnit / ppuMultiplier_;
        const float rw = sprite_->region.w, rh = sprite_->region.h;
        if (rw <= 0 || rh <= 0) return false;
        const float* bd = sprite_->border;
        // Border entries 0 and 2 belong to the x axis, 1 and 3 to the y axis; the fractions are
        // capped at 1 for borders wider than the region.
        uv.x = slicedUv(local.x - r.x, r.w, bd[0] * k, bd[2] * k, std::min(bd[0] / rw, 1.f), std::min(bd[2] / rw, 1.f));
        uv.y = slicedUv(local.y - r.y, r.h, bd[1] * k, bd[3] * k, std::min(bd[1] / rh, 1.f), std::min(bd[3] / rh, 1.f));
    } else {
        const Rect d = drawnRect();
        if (d.w <= 0 || d.h <= 0) return false;
        uv = {(local.x - d.x) / d.w, (local.y - d.y) / d.h};
    }
    return sprite_->alphaAt(uv) >= alphaThreshold_;
}

void Image::Draw(Renderer& r, float alpha) {
    const Color c = drawColor(alpha);
    if (c.a <= 0) return;
    const Rect d = drawnRect();
    if (d.w == 0 || d.h == 0) return;
    const Affine2 m = transform().localToWorld();
    const float h = r.logicalSize().y;
    // Corners run bottom left, top left, top right, bottom right in local space, and are
    // transformed to the world before y is flipped for the renderer.
    const Vec2 q[4] = {ToRenderer(m.apply({d.x, d.y}), h), ToRenderer(m.apply({d.x, d.y + d.h}), h),
                       ToRenderer(m.apply({d.x + d.w, d.y + d.h}), h), ToRenderer(m.apply({d.x + d.w, d.y}), h)};
    const Sprite* s = sprite_.get();
    switch (type_) {
        case ImageType::Simple: r.drawQuad(s, q, c, greyscale()); break;
        case ImageType::Sliced: r.drawSliced(s, q, c, ppuMultiplier_, greyscale()); break;
        case ImageType::Filled:
            r.drawFilled(s, q, c, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_, greyscale());
            break;
    }
}

bool Image::PreferredSize(int axis, float& out) {
    if (!sprite_) return false;
    // A sliced image asks only for the room its two borders on that axis need, as the middle can
    // collapse to nothing.
    if (type_ == ImageType::Sliced) {
        const float k = Renderer::kReferencePixelsPerUnit / sprite_->pixelsPerUnit / ppuMultiplier_;
        out = (axis == 0 ? sprite_->border[0] + sprite_->border[2] : sprite_->border[1] + sprite_->border[3]) * k;
    } else {
        Vec2 n = nativeSize();
        out = axis == 0 ? n.x : n.y;
    }
    return true;
}

}  // namespace engine
