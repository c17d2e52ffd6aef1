/*
 * Hands the threshold to the image once, at start; later changes to the field aren't passed on.
 */
#include "core/ui/InteractableThreshold.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace mentis {

void InteractableThreshold::Start() {
    if (auto* image = gameObject()->GetComponent<engine::Image>())
        image->setAlphaHitTestMinimumThreshold(interactableAlphaThreshold_);
}

}  // namespace mentis
