#pragma once
// The app's own settings (outside links, attribution tokens), read from the resource "settings".
//
// Read once, on first use, on the main thread. A missing or unreadable file, or a value of the wrong kind, is reported
// once with the offending key and leaves that value empty: an empty link is not opened and an event
// without a token is not sent, so a broken settings file switches features off instead of sending
// the user somewhere unintended.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace mentis {

class AppSettings {
public:
    AppSettings() = default;

    // The settings in force: loaded from resources on first call, or the ones installed with Set.
    // The reference stays valid until the next Set or Reload.
    static const AppSettings& Get();
    // Replaces the settings in force (tests, or an app that reads another file).
    static void Set(AppSettings settings);
    // Re-reads the resource "settings" and makes it the settings in force.
    static void Reload();
    // Reads settings from JSON text; `source` names it in error messages.
    static AppSettings Parse(std::string_view text, std::string_view source = "settings");

    // Address the app identifier is appended to, to reach the app's store page.
    const std::string& storePagePrefix() const { return storePagePrefix_; }
    const std::string& developerPage() const { return developerPage_; }
    const std::string& facebookLink() const { return facebookLink_; }
    const std::string& instagramLink() const { return instagramLink_; }
    const std::string& privacyPolicyUrl() const { return privacyPolicyUrl_; }

    // Attribution service: app token, environment ("sandbox" or "production"), event tokens by name.
    const std::string& adjustAppToken() const { return adjustAppToken_; }
    const std::string& adjustEnvironment() const { return adjustEnvironment_; }
    // The event token stored under `eventName`; empty when there is none.
    std::string adjustToken(std::string_view eventName) const;
    const std::map<std::string, std::string, std::less<>>& adjustTokens() const { return adjustTokens_; }

    // A further section of the file ("ads", "remoteConfig", "crossPromotion", ...) as it stands; an
    // empty object when it is missing or not an object. Its readers check each value themselves.
    const nlohmann::json& section(std::string_view name) const;

    // False when the file was missing or could not be read as JSON.
    bool loaded() const { return loaded_; }

    // Setters for tests and for code that builds settings itself; values are taken as they are.
    AppSettings& setStorePagePrefix(std::string v) { storePagePrefix_ = std::move(v); return *this; }
    AppSettings& setAdjustAppToken(std::string v) { adjustAppToken_ = std::move(v); return *this; }
    AppSettings& setSection(const std::string& name, nlohmann::json value) {
        sections_[name] = std::move(value);
        return *this;
    }
    AppSettings& setAdjustToken(std::string name, std::string token) {
        adjustTokens_[std::move(name)] = std::move(token);
        return *this;
    }

private:
    std::string storePagePrefix_, developerPage_, facebookLink_, instagramLink_, privacyPolicyUrl_;
    std::string adjustAppToken_;
    std::string adjustEnvironment_ = "sandbox";
    std::map<std::string, std::string, std::less<>> adjustTokens_;
    std::map<std::string, nlohmann::json, std::less<>> sections_;
    bool loaded_ = false;
};

}  // namespace mentis
