// Consent settings handed to the mediated networks, drawn from the child-directed setting, and the
// Audience Network bridge.
#include "../ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "services/ads/AdsManager.h"
#include "services/consent/AdSettings.h"
#include "services/consent/MediatedNetworksUserConsent.h"
#include "services/sdk/MediatedNetworkConsent.h"

using namespace Corvane;
using sdk::MediatedNetworkConsent;
using sdk::VungleConsentStatus;

namespace {

// Hands consent settings over and reads back, from one static record, what each network was given.
// One test derives the values from an ad manager's child-directed flag, one has no ad manager at
// all, and one calls the Audience Network bridge directly. The record outlives a test, so the
// fixture clears it on both sides, and a test that calls twice sees both calls counted.
class MediatedConsent : public servicetest::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        MediatedNetworkConsent::ResetForTests();
    }
    void TearDown() override {
        MediatedNetworkConsent::ResetForTests();
        ServiceFixture::TearDown();
    }
};

}  // namespace

TEST_F(MediatedConsent, EachNetworkGetsTheSettingOfTheChildDirectedFlag) {
    struct Case {
        bool childDirected;
        bool appLovinConsent, appLovinAgeRestricted;
        int pangle;
        VungleConsentStatus vungle;
        bool audienceNetworkCalled;
    };
    const Case cases[] = {
        {false, true, false, 1, VungleConsentStatus::OPTED_IN, true},
        {true, false, true, 0, VungleConsentStatus::OPTED_OUT, false},
    };
    // SetConsent takes no arguments, so the component has to exist first; both rows share it and
    // change only its flag.
    auto* go = engine::GameObject::Create("Ads");
    auto* ads = go->AddComponent<AdsManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childDirected);
        // Without this reset the child-directed row, which expects 0 Audience Network calls, would
        // still count the one made by the row before it.
        MediatedNetworkConsent::ResetForTests();
        ads->m_tagForChildDirectedTreatment = c.childDirected;
        MediatedNetworksUserConsent::SetConsent();
        const auto& r = MediatedNetworkConsent::Recorded();
        EXPECT_EQ(r.appLovinUserConsent, c.appLovinConsent);
        EXPECT_EQ(r.appLovinAgeRestrictedUser, c.appLovinAgeRestricted);
        EXPECT_EQ(r.pangleGdprConsent, c.pangle);
        EXPECT_EQ(r.vungleConsentStatus, c.vungle);
        EXPECT_EQ(r.vungleConsentMessageVersion, std::string());
        EXPECT_EQ(r.audienceNetworkCalls, c.audienceNetworkCalled ? 1 : 0);
        if (c.audienceNetworkCalled) {
            EXPECT_EQ(r.audienceNetworkDataProcessingOptions, std::vector<std::string>{});
        }
    }
}

TEST_F(MediatedConsent, WithoutAnAdManagerNothingIsHandedOver) {
    MediatedNetworksUserConsent::SetConsent();
    const auto& r = MediatedNetworkConsent::Recorded();
    EXPECT_FALSE(r.appLovinUserConsent || r.pangleGdprConsent || r.vungleConsentStatus);
    // The absent manager is reported exactly once, as a warning and not as an error.
    EXPECT_EQ(countLogs("consent not set", engine::LogLevel::Warning), 1);
}

TEST_F(MediatedConsent, AudienceNetworkBridgePassesOptionsWithOrWithoutCountryAndState) {
    AudienceNetwork::AdSettings::SetDataProcessingOptions({"LDU"}, 1, 1000);
    auto r = MediatedNetworkConsent::Recorded();
    EXPECT_EQ(r.audienceNetworkDataProcessingOptions, std::vector<std::string>{"LDU"});
    EXPECT_EQ(r.audienceNetworkCountry, 1);
    EXPECT_EQ(r.audienceNetworkState, 1000);
    AudienceNetwork::AdSettings::SetDataProcessingOptions({});
    r = MediatedNetworkConsent::Recorded();
    EXPECT_EQ(r.audienceNetworkDataProcessingOptions, std::vector<std::string>{});
    // The first call left 1 here, so an empty value shows that a call without a country clears the
    // earlier one.
    EXPECT_FALSE(r.audienceNetworkCountry.has_value());
    EXPECT_EQ(r.audienceNetworkCalls, 2);
}
