/*
 * Plays effects on sources added to its own object and music on the engine's music voice.
 * PlaySound and PlayManualSound register a source in a list and note its requested volume in
 * requestedVolume_. Update then destroys finished one-shot sources and prunes both lists and the
 * map, while manual sources stay until DeleteManualAudioSource. PlayMusic and StopMusic may only
 * record a pending change, and Update carries out the fade and the swap. The switch volume_ scales
 * what is heard, not the noted volumes.
 */
#include "core/AudioManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"

namespace mentis {
using engine::AudioClip;
using engine::AudioSource;
using engine::Music;

void AudioManager::Awake() {
    // A second manager leaves Instance alone, and OnDestroy checks the same pointer so that its
    // end does not stop the live one's music.
    if (Instance) return;
    Instance = this;
}

void AudioManager::OnDestroy() {
    if (Instance != this) return;
    Music::Stop();
    Instance = nullptr;
}

bool AudioManager::contains(const std::vector<engine::Ref<AudioSource>>& list, const AudioSource* s) {
    // A destroyed source leaves an empty reference in the list until Update prunes it; without
    // this check a null argument would match it.
    if (!s) return false;
    return std::any_of(list.begin(), list.end(), [s](const engine::Ref<AudioSource>& r) { return r.get() == s; });
}

AudioSource* AudioManager::newSource() {
    auto* s = gameObject()->AddComponent<AudioSource>();
    // Playback has to wait for the Play call, after the clip and the volume have been set.
    s->playOnAwake = false;
    return s;
}

AudioSource* AudioManager::PlaySound(std::shared_ptr<AudioClip> clip, float playVolume) {
    AudioSource* s = newSource();
    s->setClip(std::move(clip));
    s->setVolume(volumeFor(playVolume));
    // The unscaled request is kept: a sound asked for at 0.5 with the switch off starts at 0, and
    // applySwitchToSources can still bring it to 0.5.
    requestedVolume_[s] = playVolume;
    s->Play();
    fxSources_.emplace_back(s);
    return s;
}

AudioSource* AudioManager::PlayManualSound(std::shared_ptr<AudioClip> clip, AudioSource* AS, float playVolume) {
    AudioSource* s = AS;
    if (!s) {
        s = newSource();
        fxSourcesManual_.emplace_back(s);
    } else if (!contains(fxSourcesManual_, s)) {
        return nullptr;
    }
    s->setClip(std::move(clip));
    s->setVolume(volumeFor(playVolume));
    requestedVolume_[s] = playVolume;
    s->Play();
    return s;
}

bool AudioManager::IsManualSoundPlaying(const AudioSource* AS) const {
    return contains(fxSourcesManual_, AS) && AS->isPlaying();
}

bool AudioManager::DeleteManualAudioSource(AudioSource* AS) {
    if (!contains(fxSourcesManual_, AS)) return false;
    // Both records go before the source does, since AS is the key that finds them.
    std::erase_if(fxSourcesManual_, [AS](const engine::Ref<AudioSource>& r) { return r.get() == AS; });
    requestedVolume_.erase(AS);
    engine::GameObject::Destroy(AS);
    return true;
}

bool AudioManager::StopSound(AudioSource* AS) {
    if (!contains(fxSources_, AS)) return false;
    AS->Stop();
    return true;
}

bool AudioManager::IsMusicPlaying() const { return Music::isPlaying(); }

void AudioManager::PlayMusic(std::shared_ptr<AudioClip> clip, float playVolume) {
    if (!clip) {
        engine::Log::warning("AudioManager: PlayMusic without a clip; the music is left as it is");
        return;
    }
    if (!Music::isPlaying()) {
        if (volume_) currentMusicVolume_ = playVolume;
        Music::Play(std::move(clip), volumeFor(playVolume), true);
        return;
    }
    if (Music::clip() == clip) return;
    nextMusicClip_ = std::move(clip);
    nextMusicVolume_ = playVolume;
    changingMusic_ = true;
    startTime_ = engine::Time::time();
}

void AudioManager::StopMusic(bool withFade) {
    if (!withFade) {
        Music::Stop();
        return;
    }
    changingMusic_ = true;
    // With no clip waiting, Update ends the fade in silence; this also drops a clip that an
    // earlier PlayMusic had queued.
    nextMusicClip_.reset();
    startTime_ = engine::Time::time();
}

void AudioManager::applySwitchToSources() {
    for (auto* list : {&fxSources_, &fxSourcesManual_})
        for (auto& r : *list)
            if (AudioSource* s = r.get()) {
                const auto it = requestedVolume_.find(s);
                s->setVolume(volumeFor(it != requestedVolume_.end() ? it->second : 1.f));
            }
}

void AudioManager::storeSwitch() {
    // The key comes from the hub, which reads the switch back under that name at start. The
    // literal serves when there is no hub.
    const std::string key = GameManager::Instance ? GameManager::Instance->PP_audioOnOff : "SoundAndMusic";
    engine::Prefs::Global().SetInt(key, volume_ ? 1 : 0);
    engine::Prefs::Global().Save();
}

void AudioManager::SetVolume(bool opt) {
    volume_ = opt;
    applySwitchToSources();
    Music::SetVolume(volume_ ? currentMusicVolume_ : 0.f);
    storeSwitch();
}

void AudioManager::ToggleVolume() {
    volume_ = !volume_;
    // Manual sources follow the switch too: a long sound must not keep playing with sound off.
    applySwitchToSources();
    Music::SetVolume(volume_ ? 1.f : 0.f);
    storeSwitch();
}

void AudioManager::Update() {
    // Walking backwards means an erase shifts only entries already visited, so none is skipped.
    for (size_t i = fxSources_.size(); i-- > 0;) {
        AudioSource* s = fxSources_[i].get();
        if (s && s->isPlaying()) continue;
        if (s) engine::GameObject::Destroy(s);
        fxSources_.erase(fxSources_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::erase_if(fxSourcesManual_, [](const engine::Ref<AudioSource>& r) { return !r; });
    // Runs after both lists are pruned, so the volume of a vanished source goes too. The keys are
    // raw addresses, and a leftover could be taken for a new source at the same address.
    std::erase_if(requestedVolume_, [this](const auto& entry) {
        return !contains(fxSources_, entry.first) && !contains(fxSourcesManual_, entry.first);
    });

    if (!changingMusic_) return;
    // With the default 0.3 s, 0.15 s after the start gives t = 0.5 and a music volume of 0.5. A
    // fade time of zero or less gives t = 1, so the change completes in this Update.
    const float t =
        fadeTimeInSeconds_ > 0 ? (engine::Time::time() - startTime_) / fadeTimeInSeconds_ : 1.f;
    Music::SetVolume(volume_ ? std::clamp(1.f - t, 0.f, 1.f) : 0.f);
    if (t >= 1) {
        Music::Stop();
        if (nextMusicClip_) {
            // Taken over only when the new clip starts, so that until then SetVolume restores the
            // level of the old one.
            currentMusicVolume_ = nextMusicVolume_;
            Music::Play(nextMusicClip_, volumeFor(nextMusicVolume_), true);
            nextMusicClip_.reset();
        }
        changingMusic_ = false;
    }
}

}  // namespace mentis
