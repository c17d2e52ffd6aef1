// The board-result banner: picture, sound and trigger of each board, and its show-and-hide clip
// played by the animator on a headless engine.
#include <gtest/gtest.h>

#include <memory>

#include "core/AudioManager.h"
#include "core/ui/Ctrl_FinRonda.h"
#include "core/ui/FinRondaAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace mentis::test {
namespace {
using engine::GameObject;

// The tests tell the two clips apart by identity, so both can hold the same constant samples.
std::shared_ptr<engine::AudioClip> Tone(const char* name) {
    return engine::AudioClip::FromSamples(name, std::vector<std::int16_t>(800, 1000), 8000);
}

class FinRonda : public ::testing::Test {
protected:
    // The hierarchy and the fields of the banner are wired between BeginConstruction and
    // EndConstruction, and one frame is run afterwards so that the tests begin with a started
    // scene.
    void SetUp() override {
        engine::Engine& e = h.engine();
        e.BeginConstruction();
        if (withAudioManager()) am = GameObject::Create("GameManager")->AddComponent<AudioManager>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* root = GameObject::Create("FinRonda", canvas);
        root->transform().place({0.5f, 0.5f}, {}, {600, 300});
        panel = GameObject::Create("Panel", root);
        panel->transform().stretch();
        banner = root->AddComponent<Ctrl_FinRonda>();
        banner->imgFondo = panel->AddComponent<engine::Image>();
        banner->spriteAcierto = engine::SpriteCache::Solid("finronda-ok", 4, 4, engine::Color(0, 1, 0));
        banner->spriteFallo = engine::SpriteCache::Solid("finronda-ko", 4, 4, engine::Color(1, 0, 0));
        banner->audioAcierto = Tone("ok");
        banner->audioFallo = Tone("ko");
        animator = root->AddComponent<engine::Animator>();
        // The controller is given the name of the child it animates, so this string has to match
        // the name of the panel object created above.
        animator->setController(FinRondaController("Panel"));
        e.EndConstruction();
        h.Frame();
    }
    // SetUp calls this once the fixture is fully constructed, so an override in a derived fixture
    // takes effect. Called from the base constructor it would not.
    virtual bool withAudioManager() const { return true; }

    // The sound the last call played through the manager.
    engine::AudioSource* LastSound() const {
        // Gives null without a manager and before the first sound, so the tests assert on the
        // result before using it.
        return am && !am->fxSources_.empty() ? am->fxSources_.back().get() : nullptr;
    }
    float PanelScale() const { return panel->transform().localScale().x; }

    engine::testing::Harness h{engine::testing::HarnessOptions::Logic()};
    AudioManager* am = nullptr;
    Ctrl_FinRonda* banner = nullptr;
    engine::Animator* animator = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(FinRonda, EachBoardShowsItsOwnPictureAndSoundWhateverCameBefore) {
    // The order covers both changes of result and one repeat, so a picture or sound left over from
    // the board before would show up.
    for (bool acierto : {true, false, false, true, false}) {
        SCOPED_TRACE(acierto ? "solved" : "failed");
        banner->IniciarAcierto(acierto);
        EXPECT_EQ(banner->imgFondo->sprite(), acierto ? banner->spriteAcierto : banner->spriteFallo);
        engine::AudioSource* sound = LastSound();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->clip(), acierto ? banner->audioAcierto : banner->audioFallo);
        EXPECT_FLOAT_EQ(sound->volume(), 1);
        // The call just sets the trigger. The animator consumes it in the next frame, when it
        // enters Show, which is why the trigger is checked on both sides of the frame.
        EXPECT_TRUE(animator->GetTrigger(Ctrl_FinRonda::kTrigger));
        h.Frame();
        EXPECT_TRUE(animator->IsInState("Show"));
        EXPECT_FALSE(animator->GetTrigger(Ctrl_FinRonda::kTrigger));
        // Half a second is well inside a show, so each later call in the loop interrupts the one
        // before instead of starting from Hidden.
        h.Seconds(0.5f);
    }
}

TEST_F(FinRonda, ShowPopsInAndIsGoneBeforeTheNextBoard) {
    EXPECT_FALSE(panel->activeSelf());
    banner->IniciarAcierto(true);
    h.Frame();
    EXPECT_TRUE(panel->activeSelf());
    // After a single frame the panel is already on but still small. The checks then follow its
    // scale: above 1 about 0.2 s in, and settled at exactly 1 by 0.5 s.
    EXPECT_LT(PanelScale(), 0.5f);
    h.Seconds(0.2f);
    EXPECT_GT(PanelScale(), 1);  // the overshoot
    h.Seconds(0.3f);
    EXPECT_FLOAT_EQ(PanelScale(), 1);
    EXPECT_TRUE(panel->activeSelf());
    // The games build the next board 1.5 s after the call; here it is 1.47 s.
    h.Seconds(0.95f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(animator->IsInState("Hidden"));
    // Another second with no call shows that the clip does not loop or come back by itself.
    h.Seconds(1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(FinRonda, ACallDuringAShowStartsItOver) {
    banner->IniciarAcierto(true);
    h.Seconds(0.8f);
    banner->IniciarAcierto(false);
    h.Frame();
    EXPECT_TRUE(animator->IsInState("Show"));
    // Being in Show proves nothing here, since the first show was still running. The time near
    // zero is what tells a restart from a call that was ignored.
    EXPECT_LT(animator->normalizedTime(), 0.05f);
    // Past the end of the first show, the second one is still on.
    h.Seconds(0.6f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(PanelScale(), 1);
    // The second show has already run for more than 0.6 s, so one whole show length from here is
    // past its end.
    h.Seconds(kFinRondaShowSeconds);
    EXPECT_FALSE(panel->activeSelf());
}

// Muting does not skip the sound: a source with the right clip is still created, and its volume is
// 0.
TEST_F(FinRonda, WithTheSoundSwitchOffTheSoundPlaysSilently) {
    am->SetVolume(false);
    banner->IniciarAcierto(false);
    ASSERT_NE(LastSound(), nullptr);
    EXPECT_EQ(LastSound()->clip(), banner->audioFallo);
    EXPECT_FLOAT_EQ(LastSound()->volume(), 0);
}

// Builds the same scene with am left null, so the banner has to work with no audio manager at all.
class FinRondaWithoutHub : public FinRonda {
    bool withAudioManager() const override { return false; }
};

TEST_F(FinRondaWithoutHub, StillShowsThePictureAndTheAnimation) {
    // Asserted first because a manager left over from an earlier test would make the rest pass
    // without covering the case.
    ASSERT_EQ(AudioManager::Instance, nullptr);
    banner->IniciarAcierto(false);
    EXPECT_EQ(banner->imgFondo->sprite(), banner->spriteFallo);
    h.Frame();
    EXPECT_TRUE(animator->IsInState("Show"));
}

}  // namespace
}  // namespace mentis::test
