/*
 * The show, hide and play helpers check their target first, so a caller may pass a reference to a
 * gone object, a null or destroyed component, or an empty clip, and nothing happens.
 */
#include "games/common/GameHelpers.h"

#include "core/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace mentis::games {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

void SetActive(const engine::Component* component, bool on) {
    if (component && !component->destroyed()) component->gameObject()->SetActive(on);
}

void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (clip && AudioManager::Instance) AudioManager::Instance->PlaySound(clip, volume);
}

float Now() { return engine::Time::time(); }

}  // namespace mentis::games
