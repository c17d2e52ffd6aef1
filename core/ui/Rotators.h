#pragma once
// Objects that keep turning about their z axis (spinners, decorations), by frame time.
#include "engine/core/Component.h"

namespace mentis {

class RotacionConstante : public engine::Behaviour<RotacionConstante> {
public:
    float velRot = 1;  // degrees per second

protected:
    void Update() override;
};

// The loading spinner.
class LoadingRotate : public engine::Behaviour<LoadingRotate> {
public:
    static constexpr float kDegreesPerSecond = 500;

protected:
    void Update() override;
};

class ATT_AlwaysRotate : public engine::Behaviour<ATT_AlwaysRotate> {
public:
    float rotation_ = 0;  // degrees per second

protected:
    void Update() override;
};

// Adds degrees to the z rotation, kept within one turn so that a spinner left running for hours
// does not lose float precision and start to stutter.
void TurnAboutZ(engine::Component& c, float degrees);

}  // namespace mentis
