/*
 * Recomputes the column's scale on waking and again every late update, so the panel follows a
 * screen size change.
 */
#include "core/ui/ColumnScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace mentis {

void ColumnScale::Apply() {
    float scale = 1;
    engine::Canvas::ColumnSize(engine::Canvas::ScreenSize(), &scale);
    const engine::Vec3 wanted{scale, scale, 1};
    if (transform().localScale() != wanted) transform().setLocalScale(wanted);
}

}  // namespace mentis
