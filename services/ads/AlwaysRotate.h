#pragma once
// A spinner: turns its object about the screen's normal at a steady rate.
#include "engine/core/Component.h"

namespace Corvane {

class AlwaysRotate : public engine::Behaviour<AlwaysRotate> {
public:
    float rotation_ = 50.f;  // degrees per second

protected:
    void Update() override;
};

}  // namespace Corvane
