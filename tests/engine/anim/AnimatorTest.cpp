// The state machine player: triggers, exit times, any-state transitions, Rebind, jumps.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/engine/anim/AnimTestUtil.h"

using namespace engine;
using engine::test::AnimFixture;
using engine::test::Receiver;

namespace {

// Runs a three-state controller on one object and checks which state is current and what its clip
// writes. SetUp gives the object a position and scale that no clip starts from, builds Idle, Show
// and Hide with their transitions, and only then adds the animator. Tests set triggers between
// ticks; a transition is taken inside the next tick, and the state entered samples its start in
// that same frame. Later frames then advance it.
struct AnimatorTest : AnimFixture {
    GameObject* go = GameObject::Create("Banner");
    Receiver* receiver = go->AddComponent<Receiver>();
    Animator* animator = nullptr;
    std::shared_ptr<AnimatorController> ctl = std::make_shared<AnimatorController>();

    void SetUp() override {
        AnimFixture::SetUp();
        receiver->log = &received;
        // Set before the animator exists, so that these are the values Rebind must bring back: x =
        // 7 and scale (2, 2, 1).
        go->transform().setLocalPosition({7, 0, 0});
        go->transform().setLocalScale({2, 2, 1});
        auto idle = ClipBuilder("Idle", 1).build();
        auto show = ClipBuilder("Show", 1).keys("", Property::LocalPositionX, {{0, 0}, {1, 100}}).event(1, "shown").build();
        auto hide = ClipBuilder("Hide", 0.5f).scale("", {{0, {1, 1}}, {0.5f, {0, 0}}}).build();
        // Show leaves on exit time 1.0, once its clip has run through. Hide has no transition out,
        // and its speed of 2 halves the time its 0.5 s clip takes.
        ctl->state("Idle", idle, 1, true)
            .state("Show", show)
            .state("Hide", hide, 2)
            .transition("Idle", "iniciar", "Show")
            .transition("Show", "", "Idle", 1.0f)
            .transition(AnimatorController::kAnyState, "hide", "Hide");
        animator = go->AddComponent<Animator>();
        animator->setController(ctl);
    }
    float x() const { return go->transform().localPosition().x; }
};

TEST_F(AnimatorTest, TriggerMovesToItsStateAndExitTimeBringsItBack) {
    tick(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("iniciar");
    tick(0.25f);  // taken in the same frame; the new state starts at its beginning
    EXPECT_EQ(animator->currentStateName(), "Show");
    EXPECT_FALSE(animator->GetTrigger("iniciar"));  // used up
    EXPECT_FLOAT_EQ(x(), 0);
    // Show stood at 0, so four frames bring it to exactly 1. The exit is not taken in the frame
    // that reaches the end; that frame still shows x = 100 and fires "shown", and the next one
    // moves to Idle.
    tick(0.25f, 4);
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(animator->currentStateName(), "Show");
    tick(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilAStateUsesItAndResetCancelsIt) {
    tick(0.25f);
    animator->SetTrigger("iniciar");
    animator->ResetTrigger("iniciar");
    tick(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetTrigger("iniciar");
    tick(0.25f);
    animator->SetTrigger("iniciar");  // Show has no transition on it: it stays set
    // Four frames finish Show and the fifth enters Idle. The waiting trigger is not used in that
    // same frame, so one tick takes at most this one transition, and Show follows a frame later.
    tick(0.25f, 5);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->GetTrigger("iniciar"));
    tick(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Show");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesWhateverPlays) {
    tick(0.25f);
    animator->SetTrigger("iniciar");
    tick(0.25f, 2);
    animator->SetTrigger("hide");
    tick(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Hide");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.25f);  // 0.5 s clip at speed 2
    // 0.125 s at speed 2 is 0.25 s of clip time, half of Hide's fade from scale 1 to 0.
    tick(0.125f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.5f);
}

TEST_F(AnimatorTest, RebindRestoresTheValuesFromBeforeTheFirstSampleAndTheDefaultState) {
    tick(0.25f);
    animator->SetTrigger("iniciar");
    tick(0.25f, 3);
    animator->SetTrigger("hide");
    tick(0.25f, 2);
    // Guards the test itself: both values must have been changed by the clips, or the checks after
    // Rebind would prove nothing.
    ASSERT_NE(x(), 7);
    ASSERT_NE(go->transform().localScale().x, 2);
    // Left unused on purpose. If Rebind kept it, the two frames at the end would move on to Show.
    animator->SetTrigger("iniciar");

    animator->Rebind();
    // The values are back as soon as Rebind returns, with no tick in between.
    EXPECT_FLOAT_EQ(x(), 7);
    EXPECT_EQ(go->transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetTrigger("iniciar"));
    tick(0.25f, 2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
    tick(0.25f);
    ASSERT_TRUE(animator->Play("Show", 0.5f));
    // The first frame after a jump samples the requested time without advancing: x is 50, not 75.
    tick(0.25f);
    EXPECT_FLOAT_EQ(x(), 50);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 1);
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(warningsMentioning("'Missing'"), 1);
    // A refused Play leaves the current state as it was.
    EXPECT_EQ(animator->currentStateName(), "Show");
}

TEST_F(AnimatorTest, FinishedStateKeepsWritingUntilTheAnimatorIsDisabled) {
    tick(0.25f);
    animator->Play("Hide", 1);  // Hide has no way out: it holds its last frame
    tick(0.25f);
    go->transform().setLocalScale({3, 3, 1});
    tick(0.25f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0);  // the held frame wins over code

    // Disabling is what ends the writing, so the scale set next survives two frames.
    animator->setEnabled(false);
    go->transform().setLocalScale({3, 3, 1});
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 3);
}

TEST_F(AnimatorTest, TriggerNoTransitionUsesIsSetButWarnedAboutOnce) {
    // No tick happens in this test: the warning comes from SetTrigger itself, and the second call
    // with the same name stays silent.
    animator->SetTrigger("typo");
    animator->SetTrigger("typo");
    EXPECT_EQ(warningsMentioning("'typo'"), 1);
    EXPECT_TRUE(animator->GetTrigger("typo"));
}

}  // namespace
