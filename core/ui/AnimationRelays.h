#pragma once
// Animation events that reach components elsewhere in the scene.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class ScrollRect;
}  // namespace engine

namespace mentis {

// Lets an animation choose the moment its scroll view starts springing back at its ends.
class SacrollMenuAnimationScript : public engine::Behaviour<SacrollMenuAnimationScript> {
public:
    engine::Ref<engine::ScrollRect> SR;

    // Animation event "SetMenuElastic".
    void SetMenuElastic();
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

class PlayParticlesFunction : public engine::Behaviour<PlayParticlesFunction> {
public:
    engine::Ref<engine::ParticleSystem> _particleSystem;

    // Animation event "PlayParticles".
    void PlayParticles();
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace mentis
