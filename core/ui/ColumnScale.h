#pragma once
// Gives a panel on a canvas that follows the screen's own pixels the size it has in the hub's
// portrait column: laid out once in column units, scaled as the column is on this screen, so it
// keeps its shape in landscape and on tablets instead of stretching with the screen.
#include "engine/core/Component.h"

namespace mentis {

class ColumnScale : public engine::Behaviour<ColumnScale> {
protected:
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace mentis
