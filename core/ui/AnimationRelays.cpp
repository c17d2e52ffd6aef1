/*
 * Passes named animation events on to a scroll view or a particle system held by reference. Each
 * handler claims only its own event name and returns false for others.
 */
#include "core/ui/AnimationRelays.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/ScrollRect.h"

namespace mentis {

void SacrollMenuAnimationScript::SetMenuElastic() {
    if (engine::ScrollRect* sr = SR.get()) sr->setMovementType(engine::MovementType::Elastic);
}

bool SacrollMenuAnimationScript::HandleMessage(std::string_view name, const engine::MessageArg&) {
    if (name != "SetMenuElastic") return false;
    SetMenuElastic();
    // Still true when the reference is empty: the name was recognised, though nothing was changed.
    return true;
}

void PlayParticlesFunction::PlayParticles() {
    if (engine::ParticleSystem* ps = _particleSystem.get()) ps->Play();
}

bool PlayParticlesFunction::HandleMessage(std::string_view name, const engine::MessageArg&) {
    if (name != "PlayParticles") return false;
    PlayParticles();
    return true;
}

}  // namespace mentis
