/*
 * Carries out the splash's two animation events, which arrive by name in HandleMessage, and sets
 * the frame rate at start-up. Awake prepares the audio source that PlaySound later starts through
 * AS.
 */
#include "core/SplashAnimFunctions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

namespace mentis {

void SplashAnimFunctions::Awake() {
    auto* source = gameObject()->GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    // Playback has to wait for the PlaySound event, so automatic start is switched off.
    source->playOnAwake = false;
    source->setClip(sound);
    AS = source;
}

void SplashAnimFunctions::PlaySound() {
    const engine::Prefs& prefs = engine::Prefs::Global();
    // "Launched" is still 0 on the very first run: the hub resets the store only later.
    const bool firstRun = prefs.GetInt("Launched", 0) == 0;
    // With "Launched" at 1 and "SoundAndMusic" at 0 or not stored, the splash is silent; with
    // "Launched" at 0 the sound setting is ignored.
    if (!firstRun && prefs.GetInt("SoundAndMusic", 0) != 1) return;
    if (auto* source = AS.get()) source->Play();
}

void SplashAnimFunctions::GoToScene() { engine::Engine::Get().LoadScene(sceneToGo); }

bool SplashAnimFunctions::HandleMessage(std::string_view name, const engine::MessageArg&) {
    if (name == "PlaySound") PlaySound();
    else if (name == "GoToScene") GoToScene();
    else return false;
    return true;
}

void LaunchSettings::Awake() {
    const int rate = engine::Application::screen().refreshRate;
    engine::Application::setTargetFrameRate(rate > 0 ? rate : 60);
}

}  // namespace mentis
