#pragma once
// Puts a canvas on a named sorting layer when the scene starts (a group that must draw over or
// under other canvases whatever their order numbers).
#include <string>

#include "engine/core/Component.h"

namespace mentis {

class Arreglo_Layer : public engine::Behaviour<Arreglo_Layer> {
public:
    std::string sLayer;

protected:
    void Start() override;
};

}  // namespace mentis
