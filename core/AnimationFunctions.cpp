/*
 * Turns named events into scene loads, switch-offs and sounds for the object it sits on.
 * HandleMessage maps the event name to a method, and GoToScene raises sceneLoadIssued_ before it
 * loads. GameManager reads that flag on its fade object to learn whether a new target still fits
 * into the running fade, so it has to drop again in Desactivar or at the next enable.
 */
#include "core/AnimationFunctions.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/HubServices.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"

namespace mentis {
namespace {
bool SoundSwitchOn() {
    // With no live manager the stored switch decides, and a missing key reads as off.
    if (AudioManager::Instance) return AudioManager::Instance->volume_;
    return engine::Prefs::Global().GetInt("SoundAndMusic", 0) == 1;
}
}  // namespace

engine::AudioSource* AnimationFunctions::source() {
    auto* s = gameObject()->GetComponent<engine::AudioSource>();
    return s ? s : gameObject()->AddComponent<engine::AudioSource>();
}

void AnimationFunctions::GoToScene() {
    sceneLoadIssued_ = true;
    // No banner may outlive the scene it was shown in.
    HubServices::Get().destroyBanner();
    engine::Engine::Get().LoadScene(sceneToGo);
}

void AnimationFunctions::Desactivar() {
    sceneLoadIssued_ = false;
    gameObject()->SetActive(false);
}

void AnimationFunctions::PlaySound() {
    const bool wasMuted = muteSound;
    if (SoundSwitchOn() && !muteSound) {
        auto* s = source();
        s->setClip(sound);
        s->Play();
    }
    // The mute is spent by this event even when the switch was off, so it cannot swallow a later
    // sound.
    if (wasMuted) muteSound = false;
}

void AnimationFunctions::PlaySoundAlways() {
    auto* s = source();
    s->setClip(sound);
    s->Play();
}

void AnimationFunctions::PlaySoundFromAudioManager() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(sound, 1);
}

void AnimationFunctions::StopSound() {
    if (auto* s = gameObject()->GetComponent<engine::AudioSource>()) s->Stop();
}

bool AnimationFunctions::HandleMessage(std::string_view name, const engine::MessageArg&) {
    if (name == "GoToScene") GoToScene();
    else if (name == "Desactivar") Desactivar();
    else if (name == "PlaySound") PlaySound();
    else if (name == "PlaySoundAlways") PlaySoundAlways();
    else if (name == "PlaySoundFromAudioManager") PlaySoundFromAudioManager();
    else if (name == "StopSound") StopSound();
    else return false;
    return true;
}

}  // namespace mentis
