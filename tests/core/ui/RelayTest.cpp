// Animation events relayed to a scroll view and a particle system elsewhere in the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/AnimationRelays.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ScrollRect.h"

namespace mentis::test {
namespace {
using engine::GameObject;

TEST(Relay, AnimationEventsReachTheirTargetsAtTheirTime) {
    engine::testing::Harness h(engine::testing::HarnessOptions::Logic());
    h.engine().BeginConstruction();
    auto* list = GameObject::Create("List")->AddComponent<engine::ScrollRect>();
    // Starts on a type other than Elastic, so the change made by the event can be seen.
    list->setMovementType(engine::MovementType::Unrestricted);
    auto* sparks = GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    // Off, so that the system can be playing later only because of the event.
    sparks->playOnAwake = false;
    sparks->rateOverTime = 20;
    GameObject* animated = GameObject::Create("MenuIntro");
    // The relays sit on the object that has the Animation, because the clip names its events by
    // string and they are delivered there. Each relay then points to a target elsewhere.
    animated->AddComponent<SacrollMenuAnimationScript>()->SR = list;
    animated->AddComponent<PlayParticlesFunction>()->_particleSystem = sparks;
    animated->AddComponent<engine::Animation>()->AddClip(engine::ClipBuilder("Intro", 1)
                                                             .event(0.4f, "PlayParticles")
                                                             .event(0.8f, "SetMenuElastic")
                                                             .build());
    h.engine().EndConstruction();

    // The checks fall at about 0.3, 0.5 and 0.9 s, on either side of the events at 0.4 and 0.8 s.
    // The middle one shows that the first event leaves the scroll view alone.
    h.Seconds(0.3f);
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(list->movementType(), engine::MovementType::Unrestricted);
    h.Seconds(0.2f);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_EQ(list->movementType(), engine::MovementType::Unrestricted);
    h.Seconds(0.4f);
    EXPECT_EQ(list->movementType(), engine::MovementType::Elastic);
}

TEST(Relay, EventsWithTheirTargetGoneAreStillTaken) {
    engine::testing::Harness h(engine::testing::HarnessOptions::Logic());
    std::vector<std::string> warnings;
    auto previous = engine::Log::setSink([&](engine::LogLevel level, std::string_view m) {
        // Info messages are let through unrecorded, so ordinary start-up logging cannot fail the
        // test.
        if (level != engine::LogLevel::Info) warnings.emplace_back(m);
    });
    h.engine().BeginConstruction();
    auto* list = GameObject::Create("List")->AddComponent<engine::ScrollRect>();
    GameObject* animated = GameObject::Create("MenuIntro");
    animated->AddComponent<SacrollMenuAnimationScript>()->SR = list;
    // This relay never gets a target, while the one above has its target destroyed before the clip
    // runs. The two cover both ways of having nothing to act on.
    animated->AddComponent<PlayParticlesFunction>();
    animated->AddComponent<engine::Animation>()->AddClip(
        engine::ClipBuilder("Intro", 0.5f).event(0.2f, "PlayParticles").event(0.2f, "SetMenuElastic").build());
    h.engine().EndConstruction();
    GameObject::Destroy(list->gameObject());
    h.Seconds(0.5f);
    // The sink refers to the local warnings list, so it must be replaced before that list goes out
    // of scope.
    engine::Log::setSink(previous);
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace mentis::test
