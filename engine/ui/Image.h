#pragma once
// Sprite drawn into a rect: simple, 9-sliced or filled (bars, radial timers).
#include <memory>

#include "engine/core/LayoutChanges.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };

class Image : public Behaviour<Image, Graphic> {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); LayoutChanges::Mark(); }
    ImageType type() const { return type_; }
    void setType(ImageType t) { type_ = t; LayoutChanges::Mark(); }

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    // See FillOrigin for the values of each method.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }

    // Simple and filled images shrink inside the rect to keep the sprite's proportions.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; LayoutChanges::Mark(); }
    // Sliced images: scales the borders (2 makes them half as wide).
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void setPixelsPerUnitMultiplier(float m) { ppuMultiplier_ = m > 0 ? m : 1; LayoutChanges::Mark(); }

    // A raycast hits only where the sprite's alpha is at least this (0 = the whole rect).
    float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
    void setAlphaHitTestMinimumThreshold(float t) { alphaThreshold_ = t; }

    // Sizes the rect to the sprite's pixels at the reference pixels per unit.
    void SetNativeSize();
    // Size the sprite would take at the reference pixels per unit (zero without a sprite).
    Vec2 nativeSize() const;

    bool HitTest(Vec2 world) const override;
    void Draw(Renderer& r, float alpha) override;
    bool PreferredSize(int axis, float& out) override;

    // The rect actually covered, in local space (smaller than the rect with preserveAspect).
    Rect drawnRect() const;

private:
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float ppuMultiplier_ = 1;
    float alphaThreshold_ = 0;
};

}  // namespace engine
