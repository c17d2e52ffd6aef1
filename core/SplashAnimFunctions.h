#pragma once
// Animation events of the splash: its sound (heard on the very first run, later only with sound
// on) and the direct load of the first scene. The splash runs before any hub object exists.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace mentis {

class SplashAnimFunctions : public engine::Behaviour<SplashAnimFunctions> {
public:
    std::shared_ptr<engine::AudioClip> sound;
    std::string sceneToGo = "Game";
    engine::Ref<engine::AudioSource> AS;

    void PlaySound();
    // Loads sceneToGo directly: no fade, no banner call.
    void GoToScene();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Awake() override;
};

// Start-up settings of the run.
class LaunchSettings : public engine::Behaviour<LaunchSettings> {
public:
    // On creation the engine's target frame rate becomes the display's refresh rate (60 when
    // the display does not say).
protected:
    void Awake() override;
};

}  // namespace mentis
