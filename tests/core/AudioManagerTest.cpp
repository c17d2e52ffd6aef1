// The audio manager over a silent device, where every sound runs for its clip length on the
// engine clock: one-shot clean-up, manual sources, the music fade and the sound switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/AudioManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/Harness.h"

namespace mentis::test {
namespace {
using engine::AudioClip;
using engine::AudioSource;
using engine::Music;

std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    return AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<size_t>(seconds * 8000), 1000), 8000);
}

class AudioManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? driver : "";
        hadDriver_ = driver != nullptr;
        engine::AudioDevice::Close();
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        engine::AudioDevice::Open();  // fails: silent mode for the whole suite
    }
    static void TearDownTestSuite() {
        engine::AudioDevice::Close();
        if (hadDriver_)
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    void SetUp() override {
        harness_ = std::make_unique<engine::testing::Harness>(engine::testing::HarnessOptions{.draw = false, .dataDir = {}, .resourceRoot = {}});
        am = engine::GameObject::Create("GameManager")->AddComponent<AudioManager>();
        ASSERT_EQ(AudioManager::Instance, am);
    }
    void TearDown() override {
        harness_.reset();
        EXPECT_EQ(AudioManager::Instance, nullptr);
        EXPECT_FALSE(Music::isPlaying());
    }
    // Frames until the game clock reaches t.
    void RunUntil(float t) {
        while (engine::Time::time() < t - 1e-4f) harness_->Frame();
    }

    static inline std::string savedDriver_;
    static inline bool hadDriver_ = false;
    std::unique_ptr<engine::testing::Harness> harness_;
    AudioManager* am = nullptr;
    std::shared_ptr<AudioClip> musicA = Tone("A", 30), musicB = Tone("B", 30), musicC = Tone("C", 30);
};

TEST_F(AudioManagerTest, MusicTimelineWithTheFade) {
    // What the music voice holds after each step, in order.
    struct Step {
        float at;
        std::function<void(AudioManager&)> action;
        AudioClip* clip;  // null: no music playing
        float volume;
    };
    AudioClip* A = musicA.get();
    AudioClip* B = musicB.get();
    AudioClip* C = musicC.get();
    auto play = [](std::shared_ptr<AudioClip> c, float v) { return [c, v](AudioManager& m) { m.PlayMusic(c, v); }; };
    // Each row: at that time the action, then one frame (1/60 s), then what the music voice holds.
    const Step steps[] = {
        {0.10f, play(musicA, 0.6f), A, 0.6f},
        {0.50f, play(musicA, 1.0f), A, 0.6f},  // same clip: left alone
        {1.00f, play(musicB, 0.8f), A, 0.944f},  // jumps to full volume and falls over 0.3 s
        {1.15f, nullptr, A, 0.444f},
        {1.25f, nullptr, A, 0.111f},
        {1.32f, nullptr, B, 0.8f},  // the new clip at its own volume
        {2.00f, [](AudioManager& m) { m.StopMusic(true); }, B, 0.944f},
        {2.10f, play(musicB, 1.0f), B, 0.611f},  // the same clip does not cancel the stop
        {2.33f, nullptr, nullptr, 0.f},
        {3.00f, play(musicA, 1.0f), A, 1.0f},
        {3.50f, [](AudioManager& m) { m.StopMusic(true); }, A, 0.944f},
        {3.70f, play(musicC, 0.5f), A, 0.944f},  // another clip restarts the fade from now
        {3.85f, nullptr, A, 0.444f},
        {4.01f, nullptr, C, 0.5f},
        {5.00f, play(musicA, 1.0f), C, 0.944f},
        {5.10f, [](AudioManager& m) { m.StopMusic(false); }, nullptr, 0.f},  // the old clip stops at once
        {5.20f, nullptr, nullptr, 0.f},
        {5.43f, nullptr, A, 1.0f},  // the waiting clip still starts when the 0.3 s are over
    };
    for (const Step& s : steps) {
        RunUntil(s.at);
        if (s.action) s.action(*am);
        harness_->Frame();
        SCOPED_TRACE(testing::Message() << "at " << s.at);
        if (s.clip) {
            ASSERT_TRUE(Music::isPlaying());
            EXPECT_EQ(Music::clip().get(), s.clip);
            EXPECT_NEAR(Music::volume(), s.volume, 0.02f);
        } else {
            EXPECT_FALSE(Music::isPlaying());
        }
    }
}

TEST_F(AudioManagerTest, OneShotSourcesAreCleanedUpAndManualOnesKept) {
    auto beep = Tone("beep", 0.1f);
    engine::Ref<AudioSource> shot = am->PlaySound(beep, 1);
    AudioSource* other = am->PlaySound(beep, 1);
    AudioSource* manual = am->PlayManualSound(beep, nullptr, 0.7f);
    ASSERT_TRUE(shot && other && manual);
    EXPECT_FLOAT_EQ(manual->volume(), 0.7f);
    EXPECT_TRUE(am->StopSound(other));
    EXPECT_FALSE(am->StopSound(manual));  // not a one-shot
    harness_->Frame();
    EXPECT_EQ(am->fxSources_.size(), 1u);  // the stopped one is gone the next frame
    EXPECT_TRUE(am->IsManualSoundPlaying(manual));
    harness_->Seconds(0.2f);
    EXPECT_TRUE(am->fxSources_.empty());
    EXPECT_FALSE(shot);  // destroyed, not just stopped
    EXPECT_FALSE(manual->destroyed());
    EXPECT_FALSE(am->IsManualSoundPlaying(manual));

    // A finished manual source is replayed through the manager; a foreign one is refused.
    EXPECT_EQ(am->PlayManualSound(beep, manual, 1), manual);
    EXPECT_TRUE(am->IsManualSoundPlaying(manual));
    auto* foreign = engine::GameObject::Create("elsewhere")->AddComponent<AudioSource>();
    EXPECT_EQ(am->PlayManualSound(beep, foreign, 1), nullptr);
    EXPECT_FALSE(foreign->isPlaying());
    EXPECT_FALSE(am->IsManualSoundPlaying(foreign));
    EXPECT_FALSE(am->DeleteManualAudioSource(foreign));
    EXPECT_FALSE(foreign->destroyed());
    engine::Ref<AudioSource> kept = manual;
    EXPECT_TRUE(am->DeleteManualAudioSource(manual));
    EXPECT_FALSE(kept);
    EXPECT_FALSE(am->DeleteManualAudioSource(manual));
}

TEST_F(AudioManagerTest, SoundOffSilencesEverySourceManualOnesIncluded) {
    auto longSound = Tone("engine", 20);
    AudioSource* manual = am->PlayManualSound(longSound, nullptr, 1);
    AudioSource* shot = am->PlaySound(longSound, 1);
    am->PlayMusic(musicA, 0.6f);

    am->ToggleVolume();
    EXPECT_FALSE(am->GetVolume());
    EXPECT_EQ(engine::Prefs::Global().GetInt("SoundAndMusic", -1), 0);
    EXPECT_EQ(manual->volume(), 0.f);
    EXPECT_EQ(shot->volume(), 0.f);
    EXPECT_EQ(Music::volume(), 0.f);
    EXPECT_EQ(am->PlaySound(longSound, 1)->volume(), 0.f);
    EXPECT_EQ(am->PlayManualSound(longSound, manual, 1)->volume(), 0.f);

    am->ToggleVolume();
    EXPECT_EQ(manual->volume(), 1.f);
    EXPECT_EQ(Music::volume(), 1.f);  // toggling back gives full music volume
    am->SetVolume(false);
    EXPECT_EQ(manual->volume(), 0.f);
    am->SetVolume(true);
    EXPECT_EQ(manual->volume(), 1.f);
    EXPECT_FLOAT_EQ(Music::volume(), 0.6f);  // SetVolume gives the music its own volume back
    EXPECT_EQ(engine::Prefs::Global().GetInt("SoundAndMusic", -1), 1);
}

// Sound off and on again gives every source the volume it was started at, not full volume.
TEST_F(AudioManagerTest, SoundOnAgainRestoresEachSourcesOwnVolume) {
    auto longSound = Tone("engine", 20);
    AudioSource* manual = am->PlayManualSound(longSound, nullptr, 0.5f);
    AudioSource* shot = am->PlaySound(longSound, 0.25f);
    for (bool toggle : {true, false}) {
        SCOPED_TRACE(toggle ? "ToggleVolume" : "SetVolume");
        toggle ? am->ToggleVolume() : am->SetVolume(false);
        EXPECT_EQ(manual->volume(), 0.f);
        toggle ? am->ToggleVolume() : am->SetVolume(true);
        EXPECT_FLOAT_EQ(manual->volume(), 0.5f);
        EXPECT_FLOAT_EQ(shot->volume(), 0.25f);
    }
    // Restarted at another volume, it comes back at that one.
    am->PlayManualSound(longSound, manual, 0.8f);
    am->SetVolume(false);
    am->SetVolume(true);
    EXPECT_FLOAT_EQ(manual->volume(), 0.8f);
}

TEST_F(AudioManagerTest, SwitchDuringAndBeforeAMusicChange) {
    am->PlayMusic(musicA, 1);
    harness_->Frame();
    am->PlayMusic(musicB, 0.6f);
    RunUntil(engine::Time::time() + 0.1f);
    am->SetVolume(false);  // the rest of the fade is silent from the next frame
    harness_->Frame();
    EXPECT_EQ(Music::volume(), 0.f);
    am->SetVolume(true);
    harness_->Frame();
    EXPECT_GT(Music::volume(), 0.3f);
    EXPECT_LT(Music::volume(), 0.8f);

    harness_->Seconds(0.4f);
    am->SetVolume(false);
    am->PlayMusic(musicC, 0.4f);
    harness_->Seconds(0.4f);
    EXPECT_EQ(Music::clip().get(), musicC.get());
    EXPECT_EQ(Music::volume(), 0.f);  // the new clip starts silent
    am->SetVolume(true);
    EXPECT_FLOAT_EQ(Music::volume(), 0.4f);
}

}  // namespace
}  // namespace mentis::test
