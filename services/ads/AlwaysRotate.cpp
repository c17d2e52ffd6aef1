/*
 * Turns by speed times frame time: at 50 degrees per second, a 0.02 s frame adds 1 degree.
 */
#include "services/ads/AlwaysRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Corvane {

void AlwaysRotate::Update() {
    engine::Transform& t = transform();
    t.setLocalRotationZ(t.localRotationZ() + rotation_ * engine::Time::deltaTime());
}

}  // namespace Corvane
