#pragma once
// The app's own data-use notice. On a run in one of the listed European locales it shows a window
// with the notice and an accept button until the player accepts; elsewhere it marks the notice as
// done at once. "GDPR_SHOWN" holds 1 once the notice is done; the guided first-launch test waits
// for it.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

class GDPR : public engine::Behaviour<GDPR>, public engine::LiveInstances<GDPR> {
public:
    static constexpr const char* PP_GDPR = "GDPR_SHOWN";

    // Countries (ISO 3166-1 alpha-2) where the notice is shown, compared exactly.
    static constexpr std::array<std::string_view, 28> kCountries = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
        "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB",
    };

    struct NoticeTexts {
        std::string_view notice;     // text before the link; "<br>" is a line break
        std::string_view linkWords;  // the words that open the privacy policy
        std::string_view button;     // the accept button
    };

    engine::Ref<engine::Image> blackCurtain;
    engine::Ref<engine::GameObject> GDPRWindow;
    engine::Ref<engine::Label> acceptButtonText;
    engine::Ref<engine::Label> GDPRText;  // a rich-text label
    // The locale country as last read.
    std::string localeCountry;
    // The interface language by its two-letter name ("ES"). Services cannot see the hub, so whoever
    // builds the notice supplies it; without one the device language is used.
    std::function<std::string()> languageSource;

    // Accept button: done for good, saved at once, window closed.
    void AcceptGDPR();
    // Opens the privacy-policy page in the browser; only an https address is ever opened.
    void OpenPrivacyPolicy();
    void EnableGDPRWindow(bool enable);
    void SetGDPRTexts();
    bool IsUserInEurope();

    static std::string GetLocaleCode();
    bool IsEu(std::string_view code) const { return code == localeCountry; }
    // The texts for a language name; English for every language without its own.
    static NoticeTexts TextsFor(std::string_view language);
    // What the notice label shows: the notice with its line breaks, then the link words in blue.
    static std::string NoticeLabelText(std::string_view language);
    // The privacy-policy address from the settings, or empty when it is not an https address.
    static std::string PrivacyPolicyUrl();

protected:
    // On start rather than on creation, so the hub (and with it the interface language) is up
    // whatever order the scene's objects wake in.
    void Start() override;

private:
    std::string currentLanguage() const;
};
