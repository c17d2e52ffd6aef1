// Spinners turn by their rate times the scaled frame time, and stay within one turn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/ui/Rotators.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

namespace mentis::test {
namespace {
using engine::GameObject;

TEST(Rotator, TurnsByRateTimesFrameTime) {
    struct Case {
        const char* name;
        // Each case adds its own component type and sets its rate, so one loop can cover classes
        // whose rate fields have different names.
        std::function<void(GameObject&)> add;
        float degreesPerSecond;
    };
    const Case cases[] = {
        {"constant, default rate", [](GameObject& o) { o.AddComponent<RotacionConstante>(); }, 1},
        {"constant", [](GameObject& o) { o.AddComponent<RotacionConstante>()->velRot = -90; }, -90},
        {"loading", [](GameObject& o) { o.AddComponent<LoadingRotate>(); }, 500},
        {"always", [](GameObject& o) { o.AddComponent<ATT_AlwaysRotate>()->rotation_ = 45; }, 45},
    };
    for (const Case& c : cases)
        for (float timeScale : {1.f, 0.5f, 0.f}) {
            SCOPED_TRACE(std::string(c.name) + " at time scale " + std::to_string(timeScale));
            engine::testing::Harness h(engine::testing::HarnessOptions::Logic());
            GameObject* spinner = GameObject::Create("Spinner");
            // Starting at 10 degrees shows that the spinner adds to the angle it has instead of
            // setting one.
            spinner->transform().setLocalRotationZ(10);
            c.add(*spinner);
            engine::Time::setTimeScale(timeScale);
            h.Frames(30);  // half a second
            // For the loading spinner at scale 1 this is 500 * 0.5 = 250, so it ends at 260. For
            // -90 it is -45, giving -35: fmod keeps the sign, so a negative angle is expected to
            // stay negative. At scale 0 the angle stays at 10.
            const float turned = c.degreesPerSecond * 0.5f * timeScale;
            EXPECT_NEAR(spinner->transform().localRotationZ(), std::fmod(10 + turned, 360.f), 1e-3f);
            // The time scale is static, so it goes back to 1 for the next case and for later
            // tests.
            engine::Time::setTimeScale(1);
        }
}

TEST(Rotator, LongRunsStayWithinOneTurn) {
    engine::testing::Harness h(engine::testing::HarnessOptions::Logic());
    GameObject* spinner = GameObject::Create("Spinner");
    spinner->AddComponent<LoadingRotate>();
    // 1800 frames of about 8.33 degrees each. Rounding adds up over that many additions, hence the
    // wider tolerance than in the test above.
    h.Frames(60 * 30);
    // 30 s at 500 degrees per second is 15000 degrees: 41 turns and 240 degrees.
    EXPECT_NEAR(spinner->transform().localRotationZ(), 240, 0.05f);
}

}  // namespace
}  // namespace mentis::test
