#pragma once
// Plays every sound of the app: one-shot sounds on sources it cleans up itself, long sounds whose
// source the caller keeps (manual sources), and the background music with a short fade when the
// music changes or stops. Holds the one global sound switch, stored as "SoundAndMusic".
#include <memory>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace mentis {

class AudioManager : public engine::Behaviour<AudioManager> {
public:
    // The live manager; a later one is ignored.
    static inline AudioManager* Instance = nullptr;

    std::vector<engine::Ref<engine::AudioSource>> fxSources_;
    std::vector<engine::Ref<engine::AudioSource>> fxSourcesManual_;
    // The music plays on the engine's one music voice; this is the clip waiting for the fade to end.
    std::shared_ptr<engine::AudioClip> nextMusicClip_;
    bool changingMusic_ = false;
    float fadeTimeInSeconds_ = 0.3f;
    float startTime_ = 0;
    bool volume_ = true;
    float currentMusicVolume_ = 1;
    float nextMusicVolume_ = 1;

    // A one-shot sound on a new source, silent while the switch is off; the source is destroyed
    // once it has finished.
    engine::AudioSource* PlaySound(std::shared_ptr<engine::AudioClip> clip, float playVolume);
    // AS null: a new manual source. AS one of the manual sources: restarted with this clip.
    // Any other AS plays nothing and gives null.
    engine::AudioSource* PlayManualSound(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* AS,
                                         float playVolume);
    bool IsManualSoundPlaying(const engine::AudioSource* AS) const;
    bool DeleteManualAudioSource(engine::AudioSource* AS);
    // Stops a one-shot source.
    bool StopSound(engine::AudioSource* AS);

    bool IsMusicPlaying() const;
    // Starts the clip, or fades the current music out over fadeTimeInSeconds_ and then starts it.
    void PlayMusic(std::shared_ptr<engine::AudioClip> clip, float playVolume);
    void StopMusic(bool withFade);

    // Sets the switch, applies it to every source and the music, stores and saves it.
    void SetVolume(bool opt);
    // Flips the switch; as SetVolume, but the music comes back at full volume.
    void ToggleVolume();
    bool GetVolume() const { return volume_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float volumeFor(float requested) const { return volume_ ? requested : 0.f; }
    void applySwitchToSources();
    void storeSwitch();
    engine::AudioSource* newSource();
    static bool contains(const std::vector<engine::Ref<engine::AudioSource>>& list, const engine::AudioSource* s);

    // The volume each live source was started at, so the switch turned on brings it back there.
    std::map<const engine::AudioSource*, float> requestedVolume_;
};

}  // namespace mentis
