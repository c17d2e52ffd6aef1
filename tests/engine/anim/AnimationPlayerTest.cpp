// The legacy player: events (order, once per pass, large steps, handlers that switch the
// object off or restart clips), activation rules, wrap modes and clocks.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestUtil.h"

using namespace engine;
using engine::test::AnimFixture;
using engine::test::Receiver;
using Names = std::vector<std::string>;

namespace {

// Steps a clip player frame by frame and checks which events reach the receiver, in what order,
// and where the object ends up. A test builds a clip with clip(), hands it to the player, calls
// tick() and reads names(), x() or isPlaying(). The expected numbers rest on one rule: the first
// frame after a clip starts samples time 0 without advancing, so n frames of 0.25 s reach (n - 1)
// * 0.25 s. Handlers in receiver->actions run in the middle of event delivery, which is how the
// tests change the player from inside its own pass.
struct AnimationPlayerTest : AnimFixture {
    // These initializers run in declaration order after the base fixture's engine is built, so go
    // must stay above the two components added to it.
    GameObject* go = GameObject::Create("Fade");
    Receiver* receiver = go->AddComponent<Receiver>();
    Animation* anim = go->AddComponent<Animation>();

    void SetUp() override {
        AnimFixture::SetUp();
        receiver->log = &received;
        // Stamps a message with the player's clip time at the moment of delivery, which lets a
        // test tell in which frame an event fired.
        receiver->clock = [this] { return anim->time(); };
    }
    // 1 s clip moving x from 0 to 100, with the given events.
    std::shared_ptr<AnimationClip> clip(const std::string& name, std::vector<std::pair<float, std::string>> events,
                                        WrapMode wrap = WrapMode::Once) {
        // Events go in just as the caller lists them. Several tests list them out of order on
        // purpose to check the sorting.
        ClipBuilder b(name, 1, wrap);
        b.keys("", Property::LocalPositionX, {{0, 0}, {1, 100}});
        for (auto& [t, n] : events) b.event(t, n);
        return b.build();
    }
    float x() const { return go->transform().localPosition().x; }
};

TEST_F(AnimationPlayerTest, EventsFireOnceInTimeOrderIncludingOneAtTheEnd) {
    // Eight frames are more than the five needed to reach 1 s, so a repeated "end" would show up
    // in the names.
    anim->setClip(clip("C", {{1, "end"}, {0, "start"}, {0.3f, "a"}, {0.6f, "b"}}));
    tick(0.25f, 8);
    EXPECT_EQ(names(), (Names{"start", "a", "b", "end"}));
    // Each is seen in the first frame at or past its time.
    EXPECT_FLOAT_EQ(received[1].clipTime, 0.5f);
    // The frames land on 0, 0.25, 0.5, 0.75 and 1, so b at 0.6 is first passed at 0.75.
    EXPECT_FLOAT_EQ(received[2].clipTime, 0.75f);
    EXPECT_FLOAT_EQ(received[3].clipTime, 1.f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationPlayerTest, OneLargeStepFiresEveryEventCrossedInOrder) {
    // a and a2 share a time and must keep the order they were added in, while b, added first, must
    // move behind them.
    anim->setClip(clip("C", {{0.6f, "b"}, {0.3f, "a"}, {0.3f, "a2"}, {1, "end"}}));
    // This short frame uses up the sample at time 0, so the next step really advances. The 5 s
    // step is then held at the clip's end, giving x = 100.
    tick(0.01f);
    tick(5.f);
    EXPECT_EQ(names(), (Names{"a", "a2", "b", "end"}));
    EXPECT_FLOAT_EQ(x(), 100);
}

TEST_F(AnimationPlayerTest, LoopingClipFiresEachEventOncePerPass) {
    anim->setClip(clip("L", {{0, "zero"}, {0.5f, "half"}, {1, "end"}}, WrapMode::Loop));
    tick(0.25f, 9);  // clip time 0 .. 2.0
    // The pass that begins at exactly 2.0 has not fired its "zero" yet. An event at 0 is delivered
    // by the step that leaves the boundary, so it opens the next list instead.
    EXPECT_EQ(names(), (Names{"zero", "half", "end", "zero", "half", "end"}));
    received.clear();
    tick(2.5f);  // 2.0 -> 4.5 in one frame: three passes begin
    EXPECT_EQ(names(), (Names{"zero", "half", "end", "zero", "half", "end", "zero", "half"}));
    // Time 4.5 wraps to 0.5 in the 1 s clip, hence x = 50.
    EXPECT_FLOAT_EQ(x(), 50);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimationPlayerTest, HandlerThatSwitchesTheObjectOffEndsThePass) {
    // "after" has the same time as "off", so this also shows that delivery stops between two
    // events of equal time, not just at the next time.
    anim->setClip(clip("C", {{0, "start"}, {0.3f, "off"}, {0.3f, "after"}, {0.6f, "later"}}));
    receiver->actions["off"] = [this] { go->SetActive(false); };
    tick(0.01f);
    tick(5.f);
    EXPECT_EQ(names(), (Names{"start", "off"}));
    EXPECT_FALSE(anim->isPlaying());
    tick(0.25f, 4);
    EXPECT_EQ(received.size(), 2u);

    received.clear();
    receiver->actions.clear();
    go->SetActive(true);  // switching on plays the default clip again from the start
    // Frames at 0, 0.25, 0.5, 0.75 and 1: "off" and "after" arrive together at 0.5 and "later" at
    // 0.75. No event from the interrupted pass is left over.
    tick(0.25f, 5);
    EXPECT_EQ(names(), (Names{"start", "off", "after", "later"}));
}

TEST_F(AnimationPlayerTest, HandlerThatReplaysTheClipDropsTheRestOfTheOldPass) {
    anim->setClip(clip("C", {{0, "start"}, {0.3f, "a"}, {0.4f, "b"}, {1, "end"}}));
    int replays = 0;
    receiver->actions["a"] = [&] {
        // Only the first "a" replays. Without the counter each pass would restart at "a" and "end"
        // would never come.
        if (replays++ == 0) anim->Play("C");
    };
    tick(0.25f, 3);  // reaches 0.5: a replays, b of that pass is dropped
    EXPECT_EQ(names(), (Names{"start", "a"}));
    tick(0.25f);
    // The replayed clip gets its own first frame at time 0; nothing of the interrupted step
    // carries over to it.
    EXPECT_FLOAT_EQ(anim->time(), 0);
    tick(0.25f, 6);
    EXPECT_EQ(names(), (Names{"start", "a", "start", "a", "b", "end"}));
}

TEST_F(AnimationPlayerTest, PlayingAnotherClipDropsThePendingEventsOfTheStoppedOne) {
    anim->AddClip(clip("X", {{0.5f, "x1"}, {1, "x2"}}));
    anim->AddClip(clip("Y", {{0, "y0"}, {0.75f, "y1"}}));
    // With automatic play off, adding X does not start it, so the return value of Play and the
    // frame count below belong to the explicit calls.
    anim->playAutomatically = false;
    EXPECT_TRUE(anim->Play("X"));
    // X stands at 0.25 here, short of x1 at 0.5. The eight frames that follow would deliver both
    // of its events if it were still running.
    tick(0.25f, 2);
    EXPECT_TRUE(anim->Play("Y"));
    EXPECT_FALSE(anim->IsPlaying("X"));
    EXPECT_TRUE(anim->IsPlaying("Y"));
    tick(0.25f, 8);
    EXPECT_EQ(names(), (Names{"y0", "y1"}));
}

TEST_F(AnimationPlayerTest, HandlerThatPlaysAnotherClipStartsItCleanly) {
    anim->AddClip(clip("Win", {{0.5f, "toReset"}, {0.75f, "never"}}));
    anim->AddClip(clip("Reset", {{0, "reset0"}}));
    receiver->actions["toReset"] = [this] { anim->Play("Reset"); };
    ASSERT_EQ(anim->clip()->name(), "Win");  // the first clip added is the default
    tick(0.01f);
    // One step crosses both 0.5 and 0.75. The handler at 0.5 switches clips, so "never" must be
    // dropped although its time was passed in the same frame.
    tick(0.8f);
    tick(0.25f);
    EXPECT_EQ(names(), (Names{"toReset", "reset0"}));
    EXPECT_TRUE(anim->IsPlaying("Reset"));
}

TEST_F(AnimationPlayerTest, SwitchingOnPlaysTheDefaultClipButNotWhenAlreadyOn) {
    go->SetActive(false);
    anim->setClip(clip("FadeIn", {{0, "start"}, {1, "Desactivar"}}));
    receiver->actions["Desactivar"] = [this] { go->SetActive(false); };
    go->SetActive(true);
    // Checked before any tick: SetActive(true) starts the clip at once and does not wait for the
    // next frame.
    EXPECT_TRUE(anim->IsPlaying("FadeIn"));
    tick(0.25f, 3);
    go->SetActive(true);  // already on: keeps going
    anim->setEnabled(true);
    tick(0.25f);
    // Four frames have run, so 0.75 proves that neither repeated call restarted the clip. A
    // restart would have put this frame back at 0.
    EXPECT_FLOAT_EQ(anim->time(), 0.75f);
    tick(0.25f);
    EXPECT_EQ(names(), (Names{"start", "Desactivar"}));
    EXPECT_FALSE(go->activeSelf());
    go->SetActive(true);  // the next switch-on plays it again
    tick(0.25f);
    EXPECT_EQ(names(), (Names{"start", "Desactivar", "start"}));
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(AnimationPlayerTest, WithoutPlayAutomaticallySwitchingOnPlaysNothing) {
    // Must be set before setClip, since giving an active player a clip is enough to start it in
    // the other tests.
    anim->playAutomatically = false;
    anim->setClip(clip("C", {{0, "start"}}));
    go->SetActive(false);
    go->SetActive(true);
    tick(0.25f, 2);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationPlayerTest, OnceHoldsItsLastFrameWhileClampForeverKeepsWriting) {
    anim->setClip(clip("Once", {}));
    tick(0.5f, 4);
    EXPECT_FALSE(anim->isPlaying());
    go->transform().setLocalPosition({5, 0, 0});
    tick(0.5f);
    EXPECT_FLOAT_EQ(x(), 5);  // a finished clip no longer writes

    anim->AddClip(clip("Clamp", {}, WrapMode::ClampForever));
    anim->Play("Clamp");
    tick(0.5f, 4);
    // Four frames of 0.5 s go past the 1 s end, yet the player still counts as playing. That is
    // why the 5 written below is replaced by 100, unlike in the Once case.
    EXPECT_TRUE(anim->isPlaying());
    go->transform().setLocalPosition({5, 0, 0});
    tick(0.5f);
    EXPECT_FLOAT_EQ(x(), 100);
}

TEST_F(AnimationPlayerTest, ControlsStopRewindSampleAndSpeed) {
    anim->setClip(clip("C", {{0, "start"}}));
    anim->speed = 2;
    tick(0.125f, 2);
    // The first frame samples 0 and the second advances 0.125 * 2 = 0.25 s, so x = 25.
    EXPECT_FLOAT_EQ(x(), 25);
    anim->Stop();
    tick(0.125f);
    EXPECT_FLOAT_EQ(x(), 25);
    EXPECT_FALSE(anim->isPlaying());

    anim->Play();
    tick(0.125f, 3);
    anim->Rewind();  // back to the start; its events fire again
    tick(0.125f);
    EXPECT_FLOAT_EQ(x(), 0);
    // One "start" each for the automatic play, the Play after Stop and the Rewind.
    EXPECT_EQ(names(), (Names{"start", "start", "start"}));

    anim->setTime(0.5f);
    // Sample writes the pose immediately; no tick is needed between setTime and the check.
    anim->Sample();
    EXPECT_FLOAT_EQ(x(), 50);
}

TEST_F(AnimationPlayerTest, UnscaledPlayerRunsWhileTimeIsStopped) {
    auto* other = GameObject::Create("Other");
    auto* scaled = other->AddComponent<Animation>();
    // The control case: the same kind of clip on scaled time, which must stay at 0 while the
    // unscaled one reaches 0.5 s.
    scaled->setClip(ClipBuilder("S", 1).keys("", Property::LocalPositionX, {{0, 0}, {1, 100}}).build());
    anim->setClip(clip("U", {}));
    anim->useUnscaledTime = true;
    Time::setTimeScale(0);
    tick(0.25f, 3);
    EXPECT_FLOAT_EQ(x(), 50);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 0);
}

TEST_F(AnimationPlayerTest, UnknownClipIsRefusedWithAWarningNamingIt) {
    anim->setClip(clip("C", {}));
    tick(0.25f, 2);
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_EQ(warningsMentioning("'Nope'"), 1);
    EXPECT_TRUE(anim->IsPlaying("C"));  // what played goes on
}

TEST_F(AnimationPlayerTest, EventArgumentReachesEveryComponentAndMissingReceiverWarnsOnce) {
    auto* second = go->AddComponent<Receiver>();
    std::vector<engine::test::Received> secondLog;
    second->log = &secondLog;
    anim->setClip(ClipBuilder("C", 1, WrapMode::Loop).event(0.5f, "Show", MessageArg{"hi", 1, 0}).build());
    tick(0.25f, 4);
    // Stops the test here if nothing arrived, as received[0] below would read past the end.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].text, "hi");
    EXPECT_EQ(secondLog.size(), 1u);

    auto* lonely = GameObject::Create("Lonely")->AddComponent<Animation>();
    lonely->setClip(ClipBuilder("Orphan", 0.5f, WrapMode::Loop).event(0.25f, "Nobody").build());
    // Eight frames reach 1.75 s and cross the event at 0.25, 0.75, 1.25 and 1.75: four deliveries
    // without a receiver, one warning.
    tick(0.25f, 8);
    EXPECT_EQ(warningsMentioning("'Nobody'"), 1);
}

}  // namespace
