/*
 * Turns objects by speed times frame time, so the rate doesn't depend on the frame rate.
 */
#include "core/ui/Rotators.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace mentis {

void TurnAboutZ(engine::Component& c, float degrees) {
    engine::Transform& t = c.transform();
    // fmod keeps the sign: 370 becomes 10 and -370 becomes -10.
    t.setLocalRotationZ(std::fmod(t.localRotationZ() + degrees, 360.f));
}

void RotacionConstante::Update() { TurnAboutZ(*this, velRot * engine::Time::deltaTime()); }

void LoadingRotate::Update() { TurnAboutZ(*this, kDegreesPerSecond * engine::Time::deltaTime()); }

void ATT_AlwaysRotate::Update() { TurnAboutZ(*this, rotation_ * engine::Time::deltaTime()); }

}  // namespace mentis
