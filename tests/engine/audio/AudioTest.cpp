// Sources, music and clips over the real mixer (dummy driver in tests) and in silent mode.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "engine/runtime/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Makes a square wave at 44100 samples a second. The sign changes every 50 samples, so a cycle
// takes 100 samples, or 441 Hz. Tone(0.05f) holds 2205 samples, and tests rely on that length for
// their timing.
std::shared_ptr<AudioClip> Tone(float seconds, const std::string& name = "tone") {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 4000 : -4000;
    return AudioClip::FromSamples(name, s, 44100);
}

// Gives each test a fresh engine over the static audio device and captures log messages so that
// tests can search them. The device and music state are static and outlive the fixture, so
// TearDown has to put them back.
struct AudioTest : ::testing::Test {
    Engine engine;
    std::vector<std::pair<LogLevel, std::string>> logs;
    Log::Sink oldSink;

    void SetUp() override {
        // The sink captures this, so it must be replaced before the fixture dies. TearDown does so
        // while logs still exists.
        oldSink = Log::setSink([this](LogLevel l, std::string_view m) { logs.emplace_back(l, std::string(m)); });
        // The last argument 0 keeps a value that is already set. This has to come before Open,
        // because SDL reads the variable when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless a driver was chosen
        ASSERT_TRUE(AudioDevice::Open());
    }
    void TearDown() override {
        // Music, mute and master volume are static, so whatever a test leaves in them would change
        // the volumes the next test reads.
        Music::Stop();
        AudioDevice::SetMasterMute(false);
        AudioDevice::SetMasterVolume(1);
        Log::setSink(oldSink);
    }
    // Puts a new source on its own object, not yet playing. The default name "src" matters: the
    // missing clip test looks for it in the warning.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false, const char* name = "src") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->setClip(std::move(clip));
        s->setLoop(loop);
        return s;
    }
    // Moves real time (for the mixer thread) and engine frames together.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The limit is real time, because with an open device the mixer plays on its own thread,
        // whatever the engine clock says.
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so one that came true during the last sleep
        // or tick still counts as success.
        while (!done()) {
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The sleep lasts at least 5 ms while the engine moves exactly 5 ms, so on a busy
            // machine engine time falls behind real time.
            engine.Tick(0.005f);
        }
        return true;
    }
    void Run(double seconds) {
        // The condition is never true, so this ends by the deadline and the false result is
        // expected.
        RunUntil([] { return false; }, seconds);
    }
    // Matches the level exactly and the text as a substring. Messages pile up over the whole test,
    // so clear logs first when only new ones should count.
    bool Logged(LogLevel level, const std::string& part) const {
        for (auto& [l, m] : logs)
            if (l == level && m.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(AudioTest, OneShotPlaysForItsLengthThenFreesItsChannel) {
    auto* src = Source(Tone(0.05f));
    src->Play();
    ASSERT_TRUE(src->isPlaying());  // before the mixer thread has run
    // Kept in a local because channel() goes back to -1 when the sound ends, and the mixer is
    // still asked about this channel afterwards.
    const int ch = src->channel();
    ASSERT_GE(ch, 1);
    EXPECT_TRUE(Mix_Playing(ch));

    const auto t0 = Clock::now();
    ASSERT_TRUE(RunUntil([&] { return !src->isPlaying(); }, 1.0));
    // Only half of the 0.05 s is demanded. The clock starts after Play and the mixer works in
    // whole buffers, so the measured time can fall short of the full length.
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - t0).count(), 0.025);
    EXPECT_FALSE(Mix_Playing(ch));
    EXPECT_EQ(src->channel(), -1);
    EXPECT_EQ(src->time(), 0);

    src->Play();  // replays after ending
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingUntilStopped) {
    auto* src = Source(Tone(0.05f), true);
    src->Play();
    const int ch = src->channel();
    // Four times the clip's length, so a sound that did not loop would have ended.
    Run(0.2);
    EXPECT_TRUE(src->isPlaying());
    // The position wraps with each pass; it does not add up over the 0.2 s.
    EXPECT_LT(src->time(), src->clip()->length());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(Mix_Playing(ch));
}

TEST_F(AudioTest, PauseHoldsTheChannelUntilUnpaused) {
    // Long enough that a busy machine cannot play it out between Play and Pause.
    auto* src = Source(Tone(0.3f));
    src->Play();
    const int ch = src->channel();
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    Run(0.45);  // longer than the clip: a paused clip must not finish
    EXPECT_TRUE(src->isPaused());
    EXPECT_TRUE(Mix_Paused(ch));
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    // At most 0.3 s of sound is left after the pause, so one second is ample for it to end by
    // itself.
    EXPECT_TRUE(RunUntil([&] { return !src->isPlaying(); }, 1.0));
}

// Minimised or in the background nothing sounds; on return exactly what was sounding resumes.
TEST_F(AudioTest, AppInTheBackgroundHoldsEverySoundAndMusicUntilItReturns) {
    Runtime runtime(engine, {});
    auto* loop = Source(Tone(0.05f), true, "loop");
    // Five seconds long, so it cannot run out during the test and be mistaken for a sound that was
    // held.
    auto* held = Source(Tone(5.f), false, "held");
    loop->Play();
    held->Play();
    // Paused by its owner before the application pauses. The two reasons must be kept apart, or
    // the return to the foreground would start this sound too.
    held->Pause();
    Music::Play(Tone(1.f, "music"), 1, true);
    const int loopCh = loop->channel(), heldCh = held->channel();
    Application::notifyPause(true);
    EXPECT_TRUE(AudioDevice::appPaused());
    EXPECT_TRUE(Mix_Paused(loopCh));
    EXPECT_TRUE(Mix_Paused(AudioDevice::kMusicChannel));
    // Three times the looped clip's length, with engine frames running, to show that ticking does
    // not wake a held channel.
    Run(0.15);
    EXPECT_TRUE(Mix_Paused(loopCh));
    Application::notifyPause(false);
    EXPECT_FALSE(AudioDevice::appPaused());
    EXPECT_FALSE(Mix_Paused(loopCh));
    EXPECT_FALSE(Mix_Paused(AudioDevice::kMusicChannel));
    EXPECT_TRUE(Mix_Paused(heldCh));  // paused by its owner before: stays paused
    EXPECT_TRUE(held->isPaused());
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
}

TEST_F(AudioTest, SilentSourcesStillPlayAndVolumeAppliesLive) {
    auto* src = Source(Tone(0.3f), true);
    src->setVolume(0);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    const int ch = src->channel();
    // Passing -1 to Mix_Volume reads the volume without changing it. The mixer's scale runs from 0
    // to 128.
    EXPECT_EQ(Mix_Volume(ch, -1), 0);

    // Here volume is what the source itself reports, which master settings and mutes must not
    // alter. mixVolume is what reaches the channel: source volume times master volume times 128,
    // or 0 while either mute is on.
    struct Step {
        const char* what;
        std::function<void()> act;
        float volume;
        int mixVolume;
    };
    // The steps build on each other, so their order matters. By "master unmute" the source is at
    // 0.5 and the master still at 0.5, giving 0.5 * 0.5 * 128 = 32.
    const std::vector<Step> steps = {
        {"volume 0.5", [&] { src->setVolume(0.5f); }, 0.5f, 64},
        {"volume above 1 clamps", [&] { src->setVolume(2); }, 1, 128},
        {"master 0.5", [] { AudioDevice::SetMasterVolume(0.5f); }, 1, 64},
        {"master mute", [] { AudioDevice::SetMasterMute(true); }, 1, 0},
        {"volume change while master muted", [&] { src->setVolume(0.5f); }, 0.5f, 0},
        {"master unmute", [] { AudioDevice::SetMasterMute(false); }, 0.5f, 32},
        {"source mute", [&] { src->setMute(true); }, 0.5f, 0},
        {"source unmute", [&] { src->setMute(false); }, 0.5f, 32},
        {"negative volume clamps", [&] { src->setVolume(-1); }, 0, 0},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_FLOAT_EQ(src->volume(), s.volume) << s.what;
        EXPECT_EQ(Mix_Volume(ch, -1), s.mixVolume) << s.what;
        // Neither volume 0 nor a mute may end the sound. The source loops, so it keeps the same
        // channel through all the steps.
        EXPECT_TRUE(src->isPlaying()) << s.what;
    }

    // A sound started while muted stays silent until unmuted.
    AudioDevice::SetMasterVolume(1);
    AudioDevice::SetMasterMute(true);
    auto* other = Source(Tone(0.3f));
    other->Play();
    EXPECT_TRUE(other->isPlaying());
    EXPECT_EQ(Mix_Volume(other->channel(), -1), 0);
    AudioDevice::SetMasterMute(false);
    EXPECT_EQ(Mix_Volume(other->channel(), -1), 128);
}

TEST_F(AudioTest, WithoutAClipNothingPlays) {
    auto* src = Source(nullptr);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    // Playing without a clip is reported as a warning that names the object, here the default
    // "src".
    EXPECT_TRUE(Logged(LogLevel::Warning, "src"));

    src->setClip(Tone(0.3f));
    // Looped so that the sound cannot end by itself; only dropping the clip can explain the
    // silence below.
    src->setLoop(true);
    src->Play();
    const int ch = src->channel();
    src->setClip(nullptr);  // dropping the clip stops its sound
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(Mix_Playing(ch));
}

// Each way of ending a source must silence its channel at once, not when the object is freed
// later. The clip loops, so it would otherwise go on sounding.
TEST_F(AudioTest, EndingTheSourceOrItsObjectStopsTheSound) {
    struct Case {
        const char* what;
        std::function<void(AudioSource*)> end;
    };
    const std::vector<Case> cases = {
        {"destroy object", [](AudioSource* s) { GameObject::Destroy(s->gameObject()); }},
        {"destroy parent", [](AudioSource* s) { GameObject::Destroy(s->gameObject()->parent()); }},
        {"destroy component", [](AudioSource* s) { GameObject::Destroy(s); }},
        {"deactivate object", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"disable component", [](AudioSource* s) { s->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        // A Ref reads null once its object is destroyed, which tells the cleanup below whether the
        // case has already removed the parent.
        Ref<GameObject> parent = GameObject::Create("parent");
        auto* src = GameObject::Create("child", parent.get())->AddComponent<AudioSource>();
        src->setClip(Tone(0.3f));
        src->setLoop(true);
        src->Play();
        const int ch = src->channel();
        // Mix_Playing(-1) would count all playing channels, so a source without a channel must
        // stop the test here.
        ASSERT_GE(ch, 0) << c.what;
        // From here on src may be destroyed, so only the saved channel number is used.
        c.end(src);
        EXPECT_FALSE(Mix_Playing(ch)) << c.what;
        engine.Tick(0.01f);
        // Checked again after a frame, so that neither the update nor the freeing of destroyed
        // objects starts the sound again.
        EXPECT_FALSE(Mix_Playing(ch)) << c.what;
        if (parent) GameObject::Destroy(parent.get());
        engine.Tick(0.01f);
    }
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    auto* go = GameObject::Create("auto");
    // Switched off first so that the clip and playOnAwake can be set before the component is
    // enabled. On an active object it would be enabled inside AddComponent, too early for both.
    go->SetActive(false);
    auto* src = go->AddComponent<AudioSource>();
    src->setClip(Tone(0.3f));
    src->playOnAwake = true;
    EXPECT_FALSE(src->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

// Forty sources share one clip, and each needs a channel of its own. SDL_mixer starts with only 8,
// so the device has to provide more.
TEST_F(AudioTest, FortySimultaneousOneShotsAllPlay) {
    auto clip = Tone(0.3f);
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(Source(clip));
        sources.back()->Play();
        channels.insert(sources.back()->channel());
    }
    Music::Play(Tone(0.3f, "music"));
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    // The set drops duplicates, so a size of 40 means that no two sources share a channel.
    EXPECT_EQ(channels.size(), 40u);
    EXPECT_FALSE(channels.count(AudioDevice::kMusicChannel));
    EXPECT_FALSE(channels.count(-1));
    // Forty sources plus the music channel make 41.
    EXPECT_GE(AudioDevice::channelCount(), 41);
    EXPECT_GE(AudioDevice::busyChannels(), 41);
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_TRUE(RunUntil(
        [&] { return std::none_of(sources.begin(), sources.end(), [](auto* s) { return s->isPlaying(); }); }, 2.0));
}

TEST_F(AudioTest, MusicVolumeEveryFrameAndClipSwitch) {
    auto a = Tone(0.05f, "a"), b = Tone(0.05f, "b");
    Music::Play(a, 0.8f);
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_EQ(Music::clip(), a);
    // 0.8 * 128 is 102.4, which rounds to 102.
    EXPECT_EQ(Mix_Volume(AudioDevice::kMusicChannel, -1), 102);

    // A fade sets the volume each frame; the loop runs past the clip's length.
    const auto t0 = Clock::now();
    // The work is done inside the condition, which runs once per frame and checks each new volume
    // straight away. The result is not needed.
    RunUntil(
        [&] {
            const double t = std::chrono::duration<double>(Clock::now() - t0).count();
            // Falls from 1 to 0 over 0.2 s; at 0.05 s it is 0.75, or 96 for the mixer. The max
            // keeps the last frame, which comes after 0.2 s, from going negative.
            const float v = static_cast<float>(std::max(0.0, 1 - t / 0.2));
            Music::SetVolume(v);
            EXPECT_EQ(Mix_Volume(AudioDevice::kMusicChannel, -1), std::lround(v * 128));
            return t > 0.2;
        },
        1.0);
    // The fade took four times the clip's length, so the music has looped, and volume 0 did not
    // stop it.
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_EQ(Music::volume(), 0);

    Music::Play(b, 1);
    EXPECT_EQ(Music::clip(), b);
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_EQ(Mix_Volume(AudioDevice::kMusicChannel, -1), 128);
    // Twice the length of b, so the new clip must be looping as well.
    Run(0.1);
    EXPECT_TRUE(Music::isPlaying());
    Music::Stop();
    EXPECT_FALSE(Music::isPlaying());
    EXPECT_FALSE(Mix_Playing(AudioDevice::kMusicChannel));

    Music::Play(a, 1, false);  // one pass only
    EXPECT_TRUE(RunUntil([] { return !Music::isPlaying(); }, 1.0));
}

TEST_F(AudioTest, ClipLoadingAndBadFiles) {
    const fs::path oldRoot = Resources::root();
    Resources::SetRoot(MENTIS_RESOURCE_DIR);
    auto button = AudioClip::Load("Audio/button");
    // The root is static. It is restored before the ASSERT, which leaves the test on failure and
    // would otherwise pass the changed root on to later tests.
    Resources::SetRoot(oldRoot);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->name(), "button");
    EXPECT_GT(button->length(), 0);
    const std::string file = std::string(MENTIS_RESOURCE_DIR) + "/Audio/button.wav";
    // Compares pointers: two loads of one path, both still held, must give the same clip.
    EXPECT_EQ(AudioClip::Load(file), AudioClip::Load(file));

    const fs::path dir = fs::temp_directory_path() / "mentis_audio_test";
    fs::create_directories(dir);
    struct Bad {
        const char* file;
        std::string bytes;
    };
    // The truncated file gives its length of 16 explicitly, because its header contains zero bytes
    // and a plain literal would end at the first of them.
    const std::vector<Bad> bad = {
        {"empty.wav", ""},
        {"text.wav", "not a sound at all"},
        {"truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
        {"fake.ogg", "OggS garbage"},
    };
    for (const auto& b : bad) {
        const std::string path = (dir / b.file).string();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Load reads them.
        std::ofstream(path, std::ios::binary) << b.bytes;
        // Cleared for each file so that an error from an earlier one cannot satisfy the check.
        logs.clear();
        EXPECT_EQ(AudioClip::Load(path), nullptr) << b.file;
        EXPECT_TRUE(Logged(LogLevel::Error, path)) << b.file;
    }
    fs::remove_all(dir);

    logs.clear();
    EXPECT_EQ(AudioClip::Load("Audio/no_such_sound"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Audio/no_such_sound"));
    // No samples or a rate of zero gives null, not a clip without a usable length.
    EXPECT_EQ(AudioClip::FromSamples("empty", {}, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("norate", {1, 2}, 0), nullptr);
}

// Without a device every sound runs on the engine clock for its clip length.
TEST_F(AudioTest, SilentModeFollowsClipLength) {
    const std::string file = std::string(MENTIS_RESOURCE_DIR) + "/Audio/button.wav";
    // The clip is released at the end of this statement and only its length is kept, so the load
    // in silent mode below starts afresh.
    const float realLength = AudioClip::Load(file)->length();

    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer from getenv. Afterwards oldDriver
    // only tells whether the variable was set.
    const std::string saved = oldDriver ? oldDriver : "";
    AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    logs.clear();
    EXPECT_FALSE(AudioDevice::Open());
    // A second failed Open must not warn again, hence the count of exactly one below.
    EXPECT_FALSE(AudioDevice::Open());
    int warnings = 0;
    for (auto& [l, m] : logs) warnings += l == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);

    auto measured = AudioClip::Load(file);  // the earlier clip is gone, so this one is measured silently
    ASSERT_TRUE(measured);
    // There is no decoded sound without a device, yet the length must still match the one measured
    // with a device.
    EXPECT_EQ(measured->chunk(), nullptr);
    EXPECT_NEAR(measured->length(), realLength, 1e-3);
    auto tone = Tone(0.05f);
    ASSERT_TRUE(tone);
    EXPECT_FLOAT_EQ(tone->length(), 0.05f);

    auto* once = Source(tone);
    auto* looped = Source(tone, true);
    once->Play();
    looped->Play();
    Music::Play(tone);
    EXPECT_TRUE(once->isPlaying());
    // No real time has to pass here. The first tick brings the sound to 0.03 s of 0.05, and the
    // second to 0.06, past its end.
    engine.Tick(0.03f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.03f, 1e-4);
    engine.Tick(0.03f);
    EXPECT_FALSE(once->isPlaying());
    // One tick many times the clip's length must not end a looped sound.
    engine.Tick(1);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_TRUE(Music::isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());

    Music::Stop();
    // The failed device is closed and the variable restored before Open, so that the tests that
    // follow get a working mixer again.
    AudioDevice::Close();
    if (oldDriver)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(AudioDevice::Open());
}
