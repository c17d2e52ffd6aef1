// The consent button: hidden until the AdMob back-end can reopen its form (at once, or when it
// says so later), never on LevelPlay, and a tap reopens the form.
#include "../AdsManagerFixture.h"
#include "services/consent/ModifyConsentButton.h"

using namespace Corvane;
using servicetest::ServiceAds;

TEST_F(ServiceAds, ConsentButtonShowsOnceTheFormCanBeModified) {
    struct Case {
        const char* what;
        const char* country;
        bool readyAtFirstEnable, announcedLater, shown;
    };
    const Case cases[] = {
        {"ready when the panel first opens", "ES", true, false, true},
        {"announced after the panel opened", "ES", false, true, true},
        {"never ready", "ES", false, false, false},
        {"LevelPlay has no consent form", "RU", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::setLocaleCountryOverride(c.country);
        start();
        ASSERT_NE(fake, nullptr);
        fake->consentFormReady = c.readyAtFirstEnable;
        auto* panel = engine::GameObject::Create("Panel");
        panel->SetActive(false);
        auto* button = engine::GameObject::Create("ModifyConsent", panel);
        auto* consent = panel->AddComponent<ModifyConsentButton>();
        consent->_buttonObject = button;
        panel->SetActive(true);
        if (c.announcedLater) {
            EXPECT_FALSE(button->activeSelf());
            fake->consentFormReady = true;
            fake->events.OnConsentFormModificationReady.Invoke();
        }
        EXPECT_EQ(button->activeSelf(), c.shown);
        // Closing and reopening the panel asks nothing again.
        panel->SetActive(false);
        panel->SetActive(true);
        EXPECT_EQ(button->activeSelf(), c.shown);
        if (c.shown) {
            consent->ButtonClick();
            EXPECT_EQ(fake->count("ShowConsentForm"), 1);
        }
        engine::GameObject::Destroy(panel);
        engine::GameObject::Destroy(ads->gameObject());
        engine.Tick(0.f);
        fake = nullptr;
    }
}
