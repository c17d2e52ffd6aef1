#pragma once
// Lets taps through the see-through parts of an image: from the start, only pixels whose alpha
// reaches the threshold take a tap.
#include "engine/core/Component.h"

namespace mentis {

class InteractableThreshold : public engine::Behaviour<InteractableThreshold> {
public:
    float interactableAlphaThreshold_ = 1;

protected:
    void Start() override;
};

}  // namespace mentis
