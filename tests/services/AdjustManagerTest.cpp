// Attribution: events under the tokens of the settings, never the app token, and quiet skips.
#include <fstream>
#include <sstream>

#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "services/analytics/AdjustManager.h"
#include "services/sdk/AttributionService.h"

using Corvane::AdjustManager;
using servicetest::ServiceFixture;

namespace {

// Sends attribution events through AdjustManager and checks what ends up in the event log file and
// on the console. SetUp stores an app token, which starts the service, and tokens for two events,
// which decide what can be sent. Each test creates the manager itself, so the static Send can also
// be tried with no manager present. The app token is a recognisable string so that any leak into
// the file or the console can be found by a text search.
constexpr const char* kAppToken = "secretapptoken42";

class ServiceAttribution : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The attribution service keeps static state, so it is reset before and after each test;
        // otherwise a started service would carry over into the next one.
        sdk::AttributionService::ResetForTests();
        AdjustManager::SetDataDir(dataDir);
        // The settings must be in place before create(), because the service starts, or refuses
        // to, with what it finds there.
        mentis::AppSettings::Set(mentis::AppSettings()
                                     .setAdjustAppToken(kAppToken)
                                     .setAdjustToken("daily_completed", "k8r3vd")
                                     .setAdjustToken("ad_impression", "h4x9pe"));
    }
    void TearDown() override {
        sdk::AttributionService::ResetForTests();
        ServiceFixture::TearDown();
    }
    AdjustManager* create() { return engine::GameObject::Create("Adjust")->AddComponent<AdjustManager>(); }
    // Returns the raw file instead of parsed lines, so a search covers keys and values alike. A
    // file that cannot be opened gives an empty string.
    static std::string logText() {
        std::ifstream in(AdjustManager::EventLogFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(ServiceAttribution, ConstantsKeepTheirValuesAndNames) {
    static_assert(static_cast<int>(AdjustCallConstants::ad_impression) == 0);
    static_assert(static_cast<int>(AdjustCallConstants::ad_reward) == 1);
    static_assert(static_cast<int>(AdjustCallConstants::daily_completed) == 2);
    // The value jumps from 2 to 4, so inserting or reordering constants breaks the build here.
    static_assert(static_cast<int>(AdjustCallConstants::initial_test_completed) == 4);
    EXPECT_STREQ(ToString(AdjustCallConstants::initial_test_completed), "initial_test_completed");
}

TEST_F(ServiceAttribution, SendsUnderTheTokenWithCallbackParametersAndNoAppToken) {
    auto* am = create();
    am->SendEvent(AdjustCallConstants::daily_completed);
    am->SendEvent(AdjustCallConstants::daily_completed, AdjustManager::Parameters{{"day", "2024_5_1"}, {"mean", "74"}});
    auto lines = AdjustManager::ReadEventLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event_token"], "k8r3vd");
    EXPECT_TRUE(lines[0]["callback_params"].empty());
    // The braces form a JSON object, since each inner pair begins with a string.
    EXPECT_EQ(lines[1]["callback_params"], (nlohmann::ordered_json{{"day", "2024_5_1"}, {"mean", "74"}}));
    EXPECT_EQ(AdjustManager::EventLogFile(), dataDir / "attribution_events.jsonl");
    EXPECT_EQ(logText().find(kAppToken), std::string::npos);
    for (auto& l : logLines()) EXPECT_EQ(l.text.find(kAppToken), std::string::npos) << l.text;
}

TEST_F(ServiceAttribution, MissingTokenOrManagerSendsNothingAndReturns) {
    // No manager yet: skipped quietly.
    AdjustManager::Send(AdjustCallConstants::daily_completed);
    EXPECT_TRUE(AdjustManager::ReadEventLog().empty());

    create();
    // SetUp gives no token for this event, so it is dropped with one warning that names it.
    AdjustManager::Send(AdjustCallConstants::initial_test_completed);
    EXPECT_TRUE(AdjustManager::ReadEventLog().empty());
    EXPECT_EQ(countLogs("initial_test_completed not sent", engine::LogLevel::Warning), 1);

    // A skipped event does not block the next one that has a token.
    AdjustManager::Send(AdjustCallConstants::daily_completed);
    EXPECT_EQ(AdjustManager::ReadEventLog().size(), 1u);
}

TEST_F(ServiceAttribution, WithoutAppTokenTheServiceDoesNotStartAndEventsAreDropped) {
    // This replaces the whole settings object of SetUp: the event token remains but the app token
    // is gone.
    mentis::AppSettings::Set(mentis::AppSettings().setAdjustToken("daily_completed", "k8r3vd"));
    create()->SendEvent(AdjustCallConstants::daily_completed);
    EXPECT_FALSE(sdk::AttributionService::IsStarted());
    EXPECT_TRUE(AdjustManager::ReadEventLog().empty());
    EXPECT_EQ(countLogs("no app token", engine::LogLevel::Warning), 1);
}

TEST_F(ServiceAttribution, SecondManagerRemovesItselfOnly) {
    auto* first = create();
    auto* go = engine::GameObject::Create("Other");
    go->AddComponent<AdjustManager>();
    EXPECT_EQ(AdjustManager::Instance(), first);
    // The second component is already gone right after AddComponent, without a tick, while its
    // game object stays alive for whatever else it carries.
    EXPECT_EQ(go->GetComponent<AdjustManager>(), nullptr);
    EXPECT_FALSE(go->destroyed());
}
