#pragma once
// Board sizes that follow the screen's shape: the aspect factor f runs from 0 on a tall phone
// (aspect 0.46 or narrower) to 1 on a tablet (0.75 or wider); each size is a pair narrow -> wide
// used as narrow + f * (wide - narrow), in single precision. A game's size tables truncate the
// result toward zero where their cells need whole units; its board curves use it untruncated.

#include "engine/core/Math.h"

namespace mentis::games {

// f = 0 below aspect 0.46, else (min(aspect, 0.75) - 0.46) / 0.29.
float AspectFactor(float aspect);
// The factor of the main camera's aspect: the camera follows the window, so this is the real
// screen's shape (the screen's own when a scene has no camera).
float MainCameraAspectFactor();

// A game's canvas in design units: the template scene lays it out as a portrait column
// (engine::Canvas::setPortraitColumn), 1080 wide, as tall as the screen's shape gives.
engine::Vec2 GameCanvasSize();

// Layout sizes of the games are given for a screen 640 units tall: canvas units per such unit on
// this screen.
inline constexpr float kScreenUnitsTall = 640;
float ScreenUnit();

struct AspectPair {
    float narrow = 0;
    float wide = 0;
    float at(float f) const { return narrow + f * (wide - narrow); }
    int truncatedAt(float f) const { return static_cast<int>(at(f)); }
};

}  // namespace mentis::games
