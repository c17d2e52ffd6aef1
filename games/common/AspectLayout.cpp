/*
 * Derives layout numbers from the screen: a 0 to 1 factor from its aspect, and canvas units per
 * design unit from the column's height.
 */
#include "games/common/AspectLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"

namespace mentis::games {

float AspectFactor(float aspect) {
    if (!(aspect >= 0.46f)) return 0.0f;  // NaN reads as the narrowest screen
    // An aspect of 0.605 gives 0.145 / 0.29 = 0.5, halfway between narrow and wide.
    return (std::min(aspect, 0.75f) - 0.46f) / 0.29f;
}

float MainCameraAspectFactor() {
    if (const engine::Camera* camera = engine::Camera::main()) return AspectFactor(camera->aspect());
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    return AspectFactor(screen.y > 0 ? screen.x / screen.y : 0.f);
}

engine::Vec2 GameCanvasSize() { return engine::Canvas::ColumnSize(engine::Canvas::ScreenSize()); }

float ScreenUnit() { return GameCanvasSize().y / kScreenUnitsTall; }

}  // namespace mentis::games
