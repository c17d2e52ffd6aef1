/*
 * Turns the settings resource into one current AppSettings object. Parse checks each link and
 * token on its own, reports what it rejects and keeps the rest, so a bad entry costs only itself.
 * Reload feeds the resource through Parse and stores the result with Set; Get does this on first
 * use. Sections other than links and attribution are kept as raw JSON for their readers.
 */
#include "services/config/AppSettings.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace mentis {
namespace {

using json = nlohmann::json;
constexpr const char* kResource = "settings";

// Empty until the first Get, Reload or Set. It has no lock, so loading and replacing must not run
// alongside readers on other threads.
std::optional<AppSettings> g_current;

// Messages name the key and the expected form but leave out the rejected value, which may be a
// token.
void complain(std::string_view source, const std::string& what) {
    engine::Log::error("Settings (" + std::string(source) + "): " + what);
}

// Links leave the app, so only plain https addresses are taken.
bool isHttpsLink(const std::string& s) {
    // The bare prefix is 8 characters long, so at least one more must follow it.
    if (s.size() <= 8 || s.compare(0, 8, "https://") != 0) return false;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        // Rejects spaces and control characters. The unsigned cast keeps bytes above 0x7F from
        // turning negative and being rejected too.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

// Tokens end up in request bodies and logs we keep; letters and digits only.
bool isToken(const std::string& s) {
    // Accepts 1 to 64 characters.
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Null means a missing key or a parent that is not an object; a key whose value is JSON null still
// gives a pointer. The pointer leads into obj, so it must not outlive it.
const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Reads obj[key] as a string accepted by `valid`; reports and leaves `out` alone otherwise.
template <class Valid>
void readString(const json& obj, const char* section, const char* key, std::string& out, Valid valid,
                const char* expected, std::string_view source) {
    const json* v = member(obj, key);
    std::string name = std::string(section) + "." + key;
    if (!v) {
        complain(source, "\"" + name + "\" is missing; it stays empty");
        return;
    }
    // The type is tested first because get<std::string> throws on any other type.
    if (!v->is_string() || !valid(v->get<std::string>())) {
        complain(source, "\"" + name + "\" is not " + expected + "; it stays empty");
        return;
    }
    out = v->get<std::string>();
}

}  // namespace

AppSettings AppSettings::Parse(std::string_view text, std::string_view source) {
    AppSettings s;
    // The false argument turns exceptions off: bad text gives a discarded value. Text such as "[]"
    // parses but is still refused as not an object.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        complain(source, "not a JSON object; outside links and attribution events are off");
        return s;
    }
    // Set as soon as the document is an object, even if sections below turn out missing or wrong.
    s.loaded_ = true;
    for (auto& [name, value] : doc.items())
        if (name != "links" && name != "attribution") {
            if (value.is_object()) s.sections_[name] = value;
            else complain(source, "section \"" + name + "\" is not an object; its defaults stay in force");
        }

    static const json kEmpty = json::object();
    const json* links = member(doc, "links");
    if (!links || !links->is_object()) {
        complain(source, "section \"links\" is missing or not an object; outside links are off");
        // Reading goes on with an empty object, so a missing section gives six messages: this one
        // and one for each of the five links.
        links = &kEmpty;
    }
    const char* https = "an https address";
    readString(*links, "links", "storePagePrefix", s.storePagePrefix_, isHttpsLink, https, source);
    readString(*links, "links", "developerPage", s.developerPage_, isHttpsLink, https, source);
    readString(*links, "links", "facebook", s.facebookLink_, isHttpsLink, https, source);
    readString(*links, "links", "instagram", s.instagramLink_, isHttpsLink, https, source);
    readString(*links, "links", "privacyPolicy", s.privacyPolicyUrl_, isHttpsLink, https, source);

    const json* attr = member(doc, "attribution");
    if (!attr || !attr->is_object()) {
        complain(source, "section \"attribution\" is missing or not an object; attribution is off");
        // Returns with the links and raw sections already read.
        return s;
    }
    readString(*attr, "attribution", "appToken", s.adjustAppToken_, isToken, "a token of letters and digits",
               source);
    std::string env;
    readString(
        *attr, "attribution", "environment", env,
        [](const std::string& e) { return e == "sandbox" || e == "production"; }, "\"sandbox\" or \"production\"",
        source);
    // A missing or unknown environment leaves the member at its initial value.
    if (!env.empty()) s.adjustEnvironment_ = env;

    const json* events = member(*attr, "events");
    if (!events || !events->is_object()) {
        complain(source, "\"attribution.events\" is missing or not an object; no attribution event is sent");
        return s;
    }
    for (auto& [name, token] : events->items()) {
        if (!token.is_string() || !isToken(token.get<std::string>())) {
            complain(source, "event token \"attribution.events." + name +
                                 "\" is not a token of letters and digits; that event is not sent");
            // Skips only this event. With ad_reward "abc123" and daily_completed "a-b", only
            // ad_reward is stored, and AdjustManager later reports daily_completed as having no
            // token.
            continue;
        }
        s.adjustTokens_[name] = token.get<std::string>();
    }
    return s;
}

// An unknown name gives a shared empty object, so callers can look up keys without a null test. A
// found section is a reference into this object and lasts no longer than it does.
const nlohmann::json& AppSettings::section(std::string_view name) const {
    static const nlohmann::json kEmptySection = nlohmann::json::object();
    auto it = sections_.find(name);
    return it == sections_.end() ? kEmptySection : it->second;
}

std::string AppSettings::adjustToken(std::string_view eventName) const {
    auto it = adjustTokens_.find(eventName);
    return it == adjustTokens_.end() ? std::string() : it->second;
}

// Replaces the current settings even when the resource is missing, so old values do not linger and
// Get has an object to return afterwards.
void AppSettings::Reload() {
    AppSettings s;
    if (auto text = engine::Resources::LoadText(kResource)) {
        s = Parse(*text, kResource);
    } else {
        complain(kResource, "the resource was not found under " + engine::Resources::root().string() +
                                "; outside links and attribution events are off");
    }
    Set(std::move(s));
}

const AppSettings& AppSettings::Get() {
    if (!g_current) Reload();
    return *g_current;
}

// Called before the first Get, this keeps the resource from being loaded at all.
void AppSettings::Set(AppSettings settings) { g_current = std::move(settings); }

}  // namespace mentis
