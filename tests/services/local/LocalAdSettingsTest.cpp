// The local network's settings: off unless asked for, the short form, values brought into range,
// and a consent file name that cannot leave the data folder.
#include "services/sdk/local/LocalAdSettings.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using sdk::local::LocalAdSettings;

// Puts a piece of JSON in place as the ads section of the global settings and reads the local
// network's settings back from it. Each read replaces the global settings whole, so nothing
// carries over from one read to the next.
class LocalAdSettingsRead : public servicetest::ServiceFixture {
protected:
    LocalAdSettings read(const char* adsJson) {
        mentis::AppSettings::Set(mentis::AppSettings::Parse(std::string(R"({"ads": )") + adsJson + "}"));
        return LocalAdSettings::FromAppSettings();
    }
};

TEST_F(LocalAdSettingsRead, ShippedSettingsLeaveTheNetworkOff) {
    // Loads the shipped settings, and must come before the first read(), which replaces them.
    mentis::AppSettings::Reload();
    EXPECT_FALSE(LocalAdSettings::FromAppSettings().enabled);
    EXPECT_FALSE(read("{}").enabled);
    EXPECT_TRUE(read(R"({"localNetwork": true})").enabled);
    EXPECT_FALSE(read(R"({"localNetwork": false})").enabled);
}

TEST_F(LocalAdSettingsRead, ValuesOutOfRangeAreReportedAndBroughtIn) {
    const LocalAdSettings s = read(
        R"({"localNetwork": {"enabled": true, "fillRate": 1.7, "loadLatencySeconds": -2, "appOpenExpiryHours": 2,
            "rewardedWatchSeconds": 0}})");
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.fillRate, 1.f);
    EXPECT_EQ(s.loadLatencySeconds, 0.f);
    EXPECT_EQ(s.appOpenExpiryHours, 2.f);
    EXPECT_EQ(s.rewardedWatchSeconds, 1.f);
    // The three are fillRate 1.7 brought to 1, loadLatencySeconds -2 to 0 and rewardedWatchSeconds
    // 0 to 1. An expiry of 2 hours is in range and passes without a warning.
    EXPECT_EQ(countLogs("out of range", engine::LogLevel::Warning), 3);
}

TEST_F(LocalAdSettingsRead, TheConsentFileIsAPlainNameInTheDataFolder) {
    // The four backslashes become two in the C++ string and a single one once the JSON is parsed.
    for (const char* name : {"../outside.json", "/etc/consent", "sub\\\\dir", "..", ""}) {
        SCOPED_TRACE(name);
        const std::string json = std::string(R"({"localNetwork": {"consentFile": ")") + name + "\"}}";
        EXPECT_EQ(read(json.c_str()).consentFile, "ad_consent.json");
    }
    EXPECT_EQ(read(R"({"localNetwork": {"consentFile": "answer.json"}})").consentFile, "answer.json");
}

}  // namespace
