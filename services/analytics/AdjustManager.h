#pragma once
// The app's attribution events. Each named event goes out under the event token that the settings
// give for its name; the app token and event tokens are settings and are never logged.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/ads/AdRevenue.h"

// The names are the keys of the token table; the values are fixed.
enum class AdjustCallConstants { ad_impression = 0, ad_reward = 1, daily_completed = 2, initial_test_completed = 4 };
const char* ToString(AdjustCallConstants constant);

namespace Corvane {

// One row of the token table.
struct AdjustCallParameters {
    std::string callName;           // name of an AdjustCallConstants value
    std::string adjustCodeAndroid;  // event token
    std::string adjustCodeiOS;      // not read here
};

class AdjustManager : public engine::Behaviour<AdjustManager> {
public:
    using Parameters = std::map<std::string, std::string>;

    // Defaults (app token, environment, rows) come from the app settings.
    AdjustManager();

    // The live manager; a second one removes itself on creation.
    static AdjustManager* Instance() { return s_instance; }

    bool initializeAutomatically = true;
    std::string androidToken;
    std::string setupEnviroment;  // "sandbox" or "production"
    std::vector<AdjustCallParameters> adjustCalls;
    // Event name to event token, filled from adjustCalls on creation.
    std::map<std::string, std::string> AdjustCallsDictionary;

    // Starts the attribution service with the app token and listens to the ad revenue of both
    // networks.
    void AdjustInitialization();
    // Revenue of a shown ad: AdMob's value in micro-units, LevelPlay's impression (0 "USD" without
    // a revenue).
    void AdmobOnPaidEvent(const AdValue& adValue, const std::string& mediationAdapterClassName);
    void LevelPlayOnPaidEvent(const ImpressionData& impressionData);
    void GenerateConstantsEnum() {}
    // Sends the event under the token of the constant's name, each parameter as a callback
    // parameter. Without a token nothing is sent; the caller is never disturbed.
    void SendEvent(AdjustCallConstants constant, const std::optional<Parameters>& eventParameters = std::nullopt);
    // The same through the live manager; skipped when there is none.
    static void Send(AdjustCallConstants constant, const std::optional<Parameters>& eventParameters = std::nullopt);

    // Where the event log is written: "attribution_events.jsonl" in the app's data folder.
    static void SetDataDir(const std::filesystem::path& dataDir);
    static std::filesystem::path EventLogFile();
    static std::vector<nlohmann::ordered_json> ReadEventLog();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline AdjustManager* s_instance = nullptr;
    std::string appToken;
    bool enabledOnce_ = false;
    bool listening_ = false;
};

}  // namespace Corvane
