#include "core/ui/Arreglo_Layer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace mentis {

// A canvas that does not sort itself ignores its layer until it does, so it is set on any canvas.
void Arreglo_Layer::Start() {
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) canvas->setSortingLayerName(sLayer);
}

}  // namespace mentis
