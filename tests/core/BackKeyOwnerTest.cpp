// Which hub window owns the back key is asked every frame; notices and the guided test made or
// removed in the middle of a scene must be seen at once.
#include <gtest/gtest.h>

#include "core/BackKey.h"
#include "core/guided/CustomExperienceManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/consent/GDPR.h"

using namespace engine;
using mentis::BackKeyOwner;
using mentis::BackKeyOwnerNow;

TEST(BackKeyOwnerTest, NoticesAndTheGuidedTestCountFromCreationToDestruction) {
    Engine engine;
    EXPECT_EQ(BackKeyOwnerNow(), BackKeyOwner::Scene);

    GameObject* holder = GameObject::Create("consent");
    auto* notice = holder->AddComponent<GDPR>();
    GameObject* window = GameObject::Create("window");
    notice->GDPRWindow = window;
    EXPECT_EQ(BackKeyOwnerNow(), BackKeyOwner::Notice);
    window->SetActive(false);
    EXPECT_EQ(BackKeyOwnerNow(), BackKeyOwner::Scene);
    window->SetActive(true);
    GameObject::Destroy(holder);  // its window stays up
    EXPECT_EQ(BackKeyOwnerNow(), BackKeyOwner::Scene) << "destroyed, though not yet freed";

    GameObject* guided = GameObject::Create("guided");
    guided->AddComponent<mentis::CustomExperience::CustomExperienceManager>();
    EXPECT_EQ(BackKeyOwnerNow(), BackKeyOwner::GuidedTest);
    guided->SetActive(false);
    EXPECT_EQ(BackKeyOwnerNow(), BackKeyOwner::Scene);
    GameObject::Destroy(guided);
    engine.Tick(0.016f);
    EXPECT_EQ(BackKeyOwnerNow(), BackKeyOwner::Scene);
}
