#pragma once
// The house ads the local network serves: the app's own games, each with its menu picture, its
// name (the game's text code) and a line of its own. Their words come from the app's text table
// through the text source the app installs; the network itself knows no language.
#include <functional>
#include <span>
#include <string>

namespace sdk::local {

struct HouseAd {
    const char* scene;     // the game; also the text code of its name
    const char* picture;   // the game's menu picture
    const char* tagline;   // text code of the ad's line
};

std::span<const HouseAd> HouseAds();

// The words of a text code in the interface language. Until the app installs one, a code reads
// as itself.
using TextSource = std::function<std::string(const std::string& code)>;
void SetTextSource(TextSource source);
std::string Text(const std::string& code);
// `code`'s text with "{0}" replaced by `number`.
std::string TextWithNumber(const std::string& code, int number);

// Text codes of the ad screens and the consent form.
namespace text {
inline constexpr const char* kAdBadge = "localads_badge";
inline constexpr const char* kPlay = "localads_play";
inline constexpr const char* kCloseIn = "localads_close_in";
inline constexpr const char* kRewardIn = "localads_reward_in";
inline constexpr const char* kRewardGranted = "localads_reward_granted";
inline constexpr const char* kContinue = "localads_continue";
inline constexpr const char* kWelcomeBack = "localads_welcome";
inline constexpr const char* kConsentTitle = "localads_consent_title";
inline constexpr const char* kConsentText = "localads_consent_text";
inline constexpr const char* kConsentAccept = "localads_consent_accept";
inline constexpr const char* kConsentDecline = "localads_consent_decline";
}  // namespace text

}  // namespace sdk::local
