#pragma once
// Text in a rect. The layout is cached and redone only when the text, the rect size or the style
// changes; a colour change on a plain label only recolours the cached glyphs.
#include <optional>
#include <string>

#include "engine/core/LayoutChanges.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class FontChain;

class Label : public Behaviour<Label, Graphic> {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);

    // Null means the normal font chain.
    const FontChain* font() const { return font_; }
    void setFont(const FontChain* font);
    int fontSize() const { return style_.size; }
    void setFontSize(int size);
    bool bold() const { return style_.bold; }
    void setBold(bool on);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    bool wrap() const { return style_.wrap; }
    void setWrap(bool on);
    Overflow overflow() const { return style_.overflow; }
    void setOverflow(Overflow o);
    float lineSpacing() const { return style_.lineSpacing; }
    void setLineSpacing(float s);
    const std::optional<Color>& outline() const { return style_.outline; }
    void setOutline(std::optional<Color> c);
    float outlineWidth() const { return style_.outlineWidth; }
    void setOutlineWidth(float w);

    bool bestFit() const { return style_.bestFit; }
    void setBestFit(bool on);
    int bestFitMin() const { return style_.bestFitMin; }
    int bestFitMax() const { return style_.bestFitMax; }
    void setBestFitRange(int minSize, int maxSize);
    // The size best fit would choose for the current text in the current rect.
    int bestFitSize() const;
    // A ceiling best fit keeps to (never below bestFitMin), set by a BestFitGroup; 0 for none.
    int fitCeiling() const { return fitCeiling_; }
    void setFitCeiling(int size);

    bool richText() const { return style_.rich; }
    void setColor(Color c) override;

    // The layout for the current rect, redone if anything it depends on changed.
    const TextLayout& layout() const;
    // The style handed to the text layout (font resolved, colour without alpha).
    TextStyle style() const;

    void Draw(Renderer& r, float alpha) override;
    bool PreferredSize(int axis, float& out) override;

protected:
    void enableRich() { style_.rich = true; }

private:
    void invalidate() {
        LayoutChanges::Mark();
        dirty_ = true;
        prefWidth_ = -1;
        prefHeightFor_ = -1;
    }

    std::string text_;
    const FontChain* font_ = nullptr;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    TextStyle style_;
    int fitCeiling_ = 0;
    mutable TextLayout layout_;
    mutable Vec2 laidBox_{-1, -1};
    mutable bool dirty_ = true;
    mutable float prefWidth_ = -1;       // unwrapped width, -1 when stale
    mutable float prefHeightFor_ = -1;   // width the cached preferred height was measured at
    mutable float prefHeight_ = 0;
};

// A label that reads rich-text tags (<b>, <color=...>, <size=...>).
class RichLabel : public Behaviour<RichLabel, Label> {
public:
    RichLabel() { enableRich(); }
};

}  // namespace engine
