// The rate window closes on the back key.
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "services/promo/RateWindow.h"

using servicetest::ServiceFixture;

// Creates an object with the window component, lets it run one tick, then feeds Escape and expects
// the next tick to leave the object inactive.
class ServiceRateWindow : public ServiceFixture {};

TEST_F(ServiceRateWindow, BackKeyClosesTheWindow) {
    auto* window = engine::GameObject::Create("RateWindow");
    window->AddComponent<RateWindow>();
    engine.Tick(0.016f);
    EXPECT_TRUE(window->activeSelf());
    engine::Input::NewFrame();
    engine::Input::KeyDown(engine::KeyCode::Escape);
    engine.Tick(0.016f);
    // The key state sits behind static calls, not in the test's engine, so the press is cleared
    // here.
    engine::Input::Reset();
    EXPECT_FALSE(window->activeSelf());
}
