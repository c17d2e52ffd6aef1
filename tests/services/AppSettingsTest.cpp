// App settings: the shipped file, and what a broken file leaves switched off.
#include <fstream>

#include "ServiceTestSupport.h"
#include "engine/platform/Resources.h"

using mentis::AppSettings;
using servicetest::ServiceFixture;

namespace {

// Tests here point the global resource root elsewhere, so the fixture saves it and puts it back
// before the base class tears down.
class ServiceSettings : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        previousRoot = engine::Resources::root();
    }
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot);
        ServiceFixture::TearDown();
    }
    std::filesystem::path previousRoot;
};

// A document in which every value is acceptable. It has tokens for two events only, which lets a
// test ask for one that is absent.
const char* kValid = R"({
  "links": {
    "storePagePrefix": "https://store.example.test/details?id=",
    "developerPage": "https://store.example.test/dev/us",
    "facebook": "https://social.example.test/fb",
    "instagram": "https://social.example.test/ig",
    "privacyPolicy": "https://example.test/privacy"
  },
  "attribution": {
    "appToken": "apptok123",
    "environment": "production",
    "events": {"daily_completed": "abc123", "initial_test_completed": "def456"}
  }
})";

}  // namespace

// Reads from text alone, without the resource root or the shared instance.
TEST_F(ServiceSettings, ReadsEveryValue) {
    AppSettings s = AppSettings::Parse(kValid);
    EXPECT_TRUE(s.loaded());
    EXPECT_EQ(s.storePagePrefix(), "https://store.example.test/details?id=");
    EXPECT_EQ(s.developerPage(), "https://store.example.test/dev/us");
    EXPECT_EQ(s.facebookLink(), "https://social.example.test/fb");
    EXPECT_EQ(s.instagramLink(), "https://social.example.test/ig");
    EXPECT_EQ(s.privacyPolicyUrl(), "https://example.test/privacy");
    EXPECT_EQ(s.adjustAppToken(), "apptok123");
    EXPECT_EQ(s.adjustEnvironment(), "production");
    EXPECT_EQ(s.adjustToken("daily_completed"), "abc123");
    // An event without a token is a normal case: it gives an empty string, and the error count
    // below stays 0.
    EXPECT_EQ(s.adjustToken("ad_reward"), "");
    EXPECT_EQ(countLogs("Settings", engine::LogLevel::Error), 0);
}

TEST_F(ServiceSettings, ShippedFileIsCompleteAndUsesHttps) {
    engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
    // The shared instance has to be read again after the root changes; otherwise Get() would still
    // give the settings loaded earlier.
    AppSettings::Reload();
    const AppSettings& s = AppSettings::Get();
    ASSERT_TRUE(s.loaded());
    // rfind with position 0 can match only at the very start, so this checks the prefix and not
    // just that the text occurs somewhere.
    for (const std::string* link : {&s.storePagePrefix(), &s.developerPage(), &s.facebookLink(), &s.instagramLink(),
                                    &s.privacyPolicyUrl()})
        EXPECT_EQ(link->rfind("https://", 0), 0u) << *link;
    EXPECT_FALSE(s.adjustAppToken().empty());
    for (const char* name : {"daily_completed", "initial_test_completed"}) EXPECT_FALSE(s.adjustToken(name).empty());
    EXPECT_EQ(countLogs("Settings", engine::LogLevel::Error), 0);
}

// The data directory serves as a root that has no settings resource. The getters must still work
// and give empty values, and the log must hold a single error, not one for each value asked for.
TEST_F(ServiceSettings, MissingResourceSwitchesFeaturesOffWithOneError) {
    engine::Resources::SetRoot(dataDir);
    AppSettings::Reload();
    const AppSettings& s = AppSettings::Get();
    EXPECT_FALSE(s.loaded());
    EXPECT_EQ(s.storePagePrefix(), "");
    EXPECT_EQ(s.adjustToken("daily_completed"), "");
    EXPECT_EQ(countLogs("Settings (settings): the resource was not found", engine::LogLevel::Error), 1);
}

TEST_F(ServiceSettings, BadValuesAreReportedByKeyAndLeftEmpty) {
    struct Case {
        const char* json;
        const char* errorNames;  // part of the one error expected
        const char* what;
    };
    const Case cases[] = {
        {"{not json", "not a JSON object", "unparsable"},
        {"[1, 2]", "not a JSON object", "array"},
        {R"({"links": {"storePagePrefix": "http://plain.example.test/?id="}})", "links.storePagePrefix", "http"},
        {R"({"links": {"facebook": "https://a.test/x y"}})", "links.facebook", "space"},
        {R"({"links": {"instagram": "market://details?id=x"}})", "links.instagram", "other scheme"},
        {R"({"links": {"privacyPolicy": 7}})", "links.privacyPolicy", "number"},
        {R"({"attribution": {"appToken": "tok\nen"}})", "attribution.appToken", "control char"},
        {R"({"attribution": {"environment": "staging"}})", "attribution.environment", "environment"},
        {R"({"attribution": {"events": {"daily_completed": "a b"}}})", "attribution.events.daily_completed",
         "token with space"},
        {R"({"attribution": {"events": ["x"]}})", "attribution.events", "events not an object"},
    };
    for (const Case& c : cases) {
        // Without this, errors of earlier cases would be counted too, for example "not a JSON
        // object", which two cases expect.
        clearLogs();
        AppSettings s = AppSettings::Parse(c.json, "test");
        EXPECT_EQ(countLogs(c.errorNames, engine::LogLevel::Error), 1) << c.what;
        EXPECT_EQ(s.storePagePrefix(), "") << c.what;
        EXPECT_EQ(s.facebookLink(), "") << c.what;
        EXPECT_EQ(s.instagramLink(), "") << c.what;
        EXPECT_EQ(s.privacyPolicyUrl(), "") << c.what;
        EXPECT_EQ(s.adjustAppToken(), "") << c.what;
        // The environment is the one value that doesn't end up empty: it falls back to "sandbox"
        // both when it is absent and when it is an unknown word such as "staging". A damaged file
        // therefore never selects production.
        EXPECT_EQ(s.adjustEnvironment(), "sandbox") << c.what;
        EXPECT_EQ(s.adjustToken("daily_completed"), "") << c.what;
    }
}
