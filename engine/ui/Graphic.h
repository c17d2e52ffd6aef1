#pragma once
// Base of everything the UI draws: colour, raycast target flag, greyscale.
#include "engine/ui/UIComponent.h"

namespace engine {

class Canvas;
class Renderer;

class Graphic : public UIComponent {
public:
    Graphic() { uiKind_ = kGraphic; }

    Color color() const { return color_; }
    virtual void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on, RaycastChanges::Mark(); }
    // Draws the sprite and colour in grey (images; text keeps its colours).
    bool greyscale() const { return greyscale_; }
    void setGreyscale(bool on) { greyscale_ = on; }
    // Multiplier a button's transition puts over the colour; kept apart so animating the colour
    // and tinting for a press do not fight.
    Color transitionTint() const { return tint_; }
    void setTransitionTint(Color c) { tint_ = c; }

    // Nearest enabled canvas at or above this object.
    Canvas* canvas() const;

    // True when a world point (UI space, y up) hits this graphic: inside its rect plus any test
    // of its own kind (an image's alpha threshold).
    virtual bool HitTest(Vec2 world) const;
    // Draws with the colour's alpha multiplied by `alpha` (the canvas groups above).
    virtual void Draw(Renderer& r, float alpha) = 0;
    // Layout input along an axis (0 x, 1 y): false when the graphic has no size of its own.
    virtual bool PreferredSize(int /*axis*/, float& /*out*/) { return false; }

    // The colour to draw: colour x transition tint, alpha scaled; grey when greyscale is on (the
    // renderer greys the texture, the tint must follow or a tinted sprite stays coloured).
    Color drawColor(float alpha) const {
        Color c = color_ * tint_;
        c.a *= alpha;
        if (greyscale_) c.r = c.g = c.b = (c.r * 77 + c.g * 150 + c.b * 29) / 256.f;
        return c;
    }
    // UI world (y up) to renderer logical pixels (y down).
    static Vec2 ToRenderer(Vec2 world, float logicalHeight) { return {world.x, logicalHeight - world.y}; }

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    bool greyscale_ = false;
};

}  // namespace engine
