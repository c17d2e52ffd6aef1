#pragma once
// A picture drawn into the rect through a texture window (uvRect) that repeats the picture beyond
// 0..1, so moving the window's offset scrolls the picture endlessly (moving backgrounds).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

class RawImage : public Behaviour<RawImage, Graphic> {
public:
    const std::shared_ptr<Sprite>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Sprite> s);

    // The window in the picture's normalized coordinates ((0,0) bottom-left, y up): x, y the
    // offset, w, h how many repeats the rect shows (2 shows the picture twice across).
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r);
    // Moves the offset by delta, kept in [0, 1) so long scrolls lose no precision.
    void Scroll(Vec2 delta);

    // True in a frame in which the picture, its window or its colour changed (redraw needed).
    bool ChangedThisFrame() const;

    void Draw(Renderer& r, float alpha) override;
    void setColor(Color c) override;

private:
    void touched();

    std::shared_ptr<Sprite> texture_;
    Rect uvRect_{0, 0, 1, 1};
    long changedFrame_ = -1;
};

}  // namespace engine
