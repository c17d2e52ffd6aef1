#pragma once
// Small calls every game makes: show or hide an object that may be gone, play a clip through
// the hub's audio manager, and read the engine clock the template times levels with.
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class GameObject;
class Component;
}  // namespace engine

namespace mentis::games {

// Nothing happens for an object that is gone.
void SetActive(const engine::Ref<engine::GameObject>& object, bool on);
// The object a component sits on; nothing for a component that is gone.
void SetActive(const engine::Component* component, bool on);
template <class T>
void SetActive(const engine::Ref<T>& component, bool on) {
    SetActive(static_cast<const engine::Component*>(component.get()), on);
}
// At `volume`; nothing without a clip or an audio manager.
void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1);
// Seconds of the scaled engine clock.
float Now();

}  // namespace mentis::games
