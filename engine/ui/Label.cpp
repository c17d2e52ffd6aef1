/*
 * Turns a string and its style into laid-out glyphs and draws them tinted by the graphic's colour.
 * Setters ignore unchanged values; those that need glyphs placed again call invalidate(), which
 * marks a layout change and drops the layout and both preferred sizes. The work itself waits until
 * layout(), Draw() or PreferredSize() asks for it. Outline changes, and colour changes on plain
 * text, patch the cached layout in place instead.
 */
#include "engine/ui/Label.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

void Label::setFont(const FontChain* font) {
    if (font == font_) return;
    font_ = font;
    invalidate();
}

void Label::setFontSize(int size) {
    size = std::max(1, size);
    if (size == style_.size) return;
    style_.size = size;
    invalidate();
}

void Label::setBold(bool on) {
    if (on == style_.bold) return;
    style_.bold = on;
    invalidate();
}

void Label::setAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    invalidate();
}

void Label::setWrap(bool on) {
    if (on == style_.wrap) return;
    style_.wrap = on;
    invalidate();
}

void Label::setOverflow(Overflow o) {
    if (o == style_.overflow) return;
    style_.overflow = o;
    invalidate();
}

void Label::setLineSpacing(float s) {
    if (s == style_.lineSpacing) return;
    style_.lineSpacing = s;
    invalidate();
}

void Label::setOutline(std::optional<Color> c) {
    if (c == style_.outline) return;
    style_.outline = c;
    // The outline rides on the layout; no new line breaks are needed.
    layout_.outline = c;
}

void Label::setOutlineWidth(float w) {
    if (w == style_.outlineWidth) return;
    style_.outlineWidth = w;
    layout_.outlineWidth = w;
}

void Label::setBestFit(bool on) {
    if (on == style_.bestFit) return;
    style_.bestFit = on;
    invalidate();
}

void Label::setBestFitRange(int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    // The upper end is raised to the lower one, so (20, 12) is stored as 20 to 20.
    maxSize = std::max(minSize, maxSize);
    if (minSize == style_.bestFitMin && maxSize == style_.bestFitMax) return;
    style_.bestFitMin = minSize;
    style_.bestFitMax = maxSize;
    invalidate();
}

void Label::setFitCeiling(int size) {
    size = std::max(0, size);
    if (size == fitCeiling_) return;
    fitCeiling_ = size;
    // Only best fit reads the ceiling, so without it the cached layout stays valid; turning best
    // fit on later invalidates anyway.
    if (style_.bestFit) invalidate();
}

void Label::setColor(Color c) {
    const Color old = color();
    Graphic::setColor(c);
    if (old.r == c.r && old.g == c.g && old.b == c.b) return;  // alpha goes in the draw tint
    if (style_.rich) {
        // Tags keep their own colours; only untagged runs follow, so lay out again.
        invalidate();
        return;
    }
    // Alpha is 1 here because Draw() multiplies the real one in; storing it in the glyphs too
    // would apply it twice.
    const Color glyph{c.r, c.g, c.b, 1};
    for (TextLine& line : layout_.lines)
        for (LaidGlyph& g : line.glyphs) g.color = glyph;
}

TextStyle Label::style() const {
    TextStyle s = style_;
    s.font = font_ ? font_ : &Fonts::Normal();
    // The anchor value counts along rows of three: 5 gives column 2 for hAlign and row 1 for
    // vAlign.
    const int a = static_cast<int>(alignment_);
    s.hAlign = static_cast<HAlign>(a % 3);
    s.vAlign = static_cast<VAlign>(a / 3);
    const Color c = color();
    s.color = {c.r, c.g, c.b, 1};
    return s;
}

const TextLayout& Label::layout() const {
    const Vec2 box = transform().size();
    if (dirty_ || box != laidBox_) {
        TextStyle s = style();
        // The ceiling goes on the copy, so style_ keeps its own range: 10 to 40 with a ceiling of
        // 24 fits within 10 to 24, and a ceiling of 6 gives 10 to 10.
        if (fitCeiling_ > 0) s.bestFitMax = std::max(s.bestFitMin, std::min(s.bestFitMax, fitCeiling_));
        layout_ = layoutText(text_, s, box);
        laidBox_ = box;
        dirty_ = false;
    }
    return layout_;
}

// Passes style() without the ceiling, so the answer does not depend on an earlier setFitCeiling().
int Label::bestFitSize() const { return engine::bestFitSize(text_, style(), transform().size()); }

void Label::Draw(Renderer& r, float alpha) {
    if (text_.empty()) return;
    const Color tint = Color(1, 1, 1, color().a * alpha) * transitionTint();
    if (tint.a <= 0) return;
    const TextLayout& l = layout();
    // Box coordinates (top-left origin, y down) -> local rect -> UI world -> renderer (y down).
    const Rect rc = transform().rect();
    // Flips y and moves the origin to the rect's top-left corner: box (0, 0) becomes (rc.x, rc.y +
    // rc.h).
    const Affine2 boxToLocal{1, 0, 0, -1, rc.x, rc.y + rc.h};
    const Affine2 worldToRenderer{1, 0, 0, -1, 0, r.logicalSize().y};
    r.drawText(l, worldToRenderer * transform().localToWorld() * boxToLocal, tint);
}

bool Label::PreferredSize(int axis, float& out) {
    if (axis == 0) {
        if (prefWidth_ < 0) prefWidth_ = text_.empty() ? 0 : preferredTextSize(text_, style()).x;
        out = prefWidth_;
        return true;
    }
    const float width = transform().size().x;
    if (prefHeightFor_ != width) {
        TextStyle s = style();
        // Measured at the set font size: in a box 1e6 high, best fit would have room to enlarge
        // the text.
        s.bestFit = false;
        s.overflow = Overflow::Overflow;
        prefHeight_ = text_.empty() ? 0 : layoutText(text_, s, {width, 1e6f}).textSize.y;
        prefHeightFor_ = width;
    }
    out = prefHeight_;
    return true;
}

}  // namespace engine
