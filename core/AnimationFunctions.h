#pragma once
// Animation events of the scene-change fade (and of any object whose animation needs them): load
// the target scene at the covered point, switch the object off at the end, play its sound.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace mentis {

class AnimationFunctions : public engine::Behaviour<AnimationFunctions> {
public:
    std::shared_ptr<engine::AudioClip> sound;
    // The scene GoToScene loads; the hub writes it before each change.
    std::string sceneToGo = "Game";
    // Silences the next PlaySound event once.
    bool muteSound = false;

    // Destroys the banner, then loads sceneToGo in place of the current scene.
    void GoToScene();
    // Switches its own object off, so that the next switch-on plays the animation again.
    void Desactivar();
    // Own source, only with the sound switch on and not muted.
    void PlaySound();
    void PlaySoundAlways();
    // Through the audio manager (switch applies, source cleaned up there).
    void PlaySoundFromAudioManager();
    void StopSound();

    // True between GoToScene and the end of this run of the animation: a new target can no longer
    // be taken by this run.
    bool sceneLoadIssued() const { return sceneLoadIssued_; }

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void OnEnable() override { sceneLoadIssued_ = false; }

private:
    engine::AudioSource* source();
    bool sceneLoadIssued_ = false;
};

}  // namespace mentis
