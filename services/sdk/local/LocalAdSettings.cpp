/*
 * Builds the local network's settings from the app's "ads" settings. A plain boolean for the block
 * gives the defaults with only the switch set; otherwise the block is read key by key over the
 * defaults. The numbers are then clamped and the consent file name checked, with a warning logged
 * for each correction, so a bad value never stops the app from getting settings.
 */
#include "services/sdk/local/LocalAdSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/config/AppSettings.h"
#include "services/config/SettingSection.h"

namespace sdk::local {
namespace {

void ClampReported(float& value, float low, float high, const char* key) {
    const float kept = std::clamp(value, low, high);
    if (kept != value)
        engine::Log::warning(std::string("Settings: ads.localNetwork.") + key + " is out of range; " +
                             std::to_string(kept) + " is used");
    value = kept;
}

}  // namespace

LocalAdSettings LocalAdSettings::FromAppSettings() {
    // "localNetwork": true is short for a block with only "enabled".
    const nlohmann::json& ads = mentis::AppSettings::Get().section("ads");
    if (auto it = ads.find("localNetwork"); it != ads.end() && it->is_boolean()) {
        // The defaults already lie within the ranges checked in FromSection, so this way out needs
        // no clamping.
        LocalAdSettings out;
        out.enabled = it->get<bool>();
        return out;
    }
    return FromSection(mentis::SettingSection("ads").child("localNetwork"));
}

LocalAdSettings LocalAdSettings::FromSection(const mentis::SettingSection& s) {
    LocalAdSettings out;
    s.read("enabled", out.enabled);
    s.read("loadLatencySeconds", out.loadLatencySeconds);
    s.read("fillRate", out.fillRate);
    s.read("appOpenExpiryHours", out.appOpenExpiryHours);
    s.read("interstitialCloseDelaySeconds", out.interstitialCloseDelaySeconds);
    s.read("rewardedWatchSeconds", out.rewardedWatchSeconds);
    s.read("appOpenCloseDelaySeconds", out.appOpenCloseDelaySeconds);
    s.read("seed", out.seed);
    s.read("consentFile", out.consentFile);
    ClampReported(out.loadLatencySeconds, 0.f, 60.f, "loadLatencySeconds");
    ClampReported(out.fillRate, 0.f, 1.f, "fillRate");
    ClampReported(out.appOpenExpiryHours, 0.f, 1000.f, "appOpenExpiryHours");
    ClampReported(out.interstitialCloseDelaySeconds, 0.f, 60.f, "interstitialCloseDelaySeconds");
    // The floor is 1 second rather than 0, so the settings cannot ask for a reward with no
    // watching at all.
    ClampReported(out.rewardedWatchSeconds, 1.f, 120.f, "rewardedWatchSeconds");
    ClampReported(out.appOpenCloseDelaySeconds, 0.f, 60.f, "appOpenCloseDelaySeconds");
    // The consent file is a plain name in the data folder, never a path that could leave it.
    if (out.consentFile.empty() || out.consentFile.find_first_of("/\\") != std::string::npos ||
        out.consentFile == "." || out.consentFile == "..") {
        engine::Log::warning("Settings: ads.localNetwork.consentFile must be a plain file name; ad_consent.json is used");
        out.consentFile = "ad_consent.json";
    }
    return out;
}

}  // namespace sdk::local
