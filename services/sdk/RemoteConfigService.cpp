/*
 * Loads a JSON document on a worker thread and serves its members as text by key. Values move in
 * stages: FetchAsync loads and parses them into a held-back set, Activate turns that set into the
 * active one, and GetValue reads the active set before the defaults. All stages live in one
 * process-wide state behind one mutex, which is not held while loading or parsing.
 */
#include "services/sdk/RemoteConfigService.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/Resources.h"
#include "services/config/SettingSection.h"

namespace sdk {
namespace {

constexpr std::string_view kResourceScheme = "resource:";

struct State {
    std::mutex mutex;
    std::map<std::string, std::string> defaults, active;
    // Empty means nothing waits for activation, which differs from a fetched document without
    // members.
    std::optional<std::map<std::string, std::string>> fetched;
    FetchInfo last;
};
State& state() {
    static State s;
    return s;
}

// The document as text values, or an explanation of why it is not one.
std::optional<std::map<std::string, std::string>> parseDocument(const std::string& text, std::string& why) {
    // The last argument turns off exceptions: bad text gives a discarded value instead of a throw
    // that would end the process from the worker thread.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "the answer is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    // Strings are taken directly because dump would keep their quotes:
    // {"a":"x","n":3,"o":{"b":true}} gives x, 3 and {"b":true}.
    for (auto& [k, v] : doc.items()) out[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return out;
}

FetchResult load(const RemoteSource& source, const std::atomic<bool>* cancel) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (source.url.rfind(kResourceScheme, 0) == 0) {
        std::string name = source.url.substr(kResourceScheme.size());
        if (!engine::Resources::IsSafePath(name)) return {FetchError::NotHttps, "", "not a resource name"};
        auto text = engine::Resources::LoadText(name);
        if (!text) return {FetchError::Network, "", "the resource \"" + name + "\" is missing"};
        // Resources obey the same byte cap as https answers; a text of exactly maxBytes passes.
        if (text->size() > source.limits.maxBytes) return {FetchError::TooLarge, "", "the answer is too large"};
        return {FetchError::None, *text, ""};
    }
    return HttpsGet(source.url, source.limits, cancel);
}

}  // namespace

const char* Name(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Unknown";
}

RemoteSource RemoteSource::FromSettings() {
    RemoteSource s;
    mentis::SettingSection section("remoteConfig");
    section.read("source", s.url);
    float timeout = static_cast<float>(s.limits.timeoutSeconds);
    int maxKb = static_cast<int>(s.limits.maxBytes / 1024);
    section.read("timeoutSeconds", timeout);
    section.read("maxKilobytes", maxKb);
    // Zero or negative settings leave the built-in limits in place. A maxKilobytes of 512 becomes
    // 524288 bytes.
    if (timeout > 0) s.limits.timeoutSeconds = timeout;
    if (maxKb > 0) s.limits.maxBytes = static_cast<std::size_t>(maxKb) * 1024;
    return s;
}

void RemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(state().mutex);
    state().defaults = std::move(defaults);
}

std::thread RemoteConfigService::FetchAsync(RemoteSource source, std::shared_ptr<std::atomic<bool>> cancel,
                                            std::function<void()> done) {
    {
        // Set before the thread starts, so a LastFetch right after this call cannot report the
        // previous outcome.
        std::lock_guard lock(state().mutex);
        state().last = {LastFetchStatus::Pending, ""};
    }
    return std::thread([source = std::move(source), cancel = std::move(cancel), done = std::move(done)] {
        FetchResult r = load(source, cancel.get());
        std::string why = r.detail;
        std::optional<std::map<std::string, std::string>> values;
        if (r.ok()) values = parseDocument(r.body, why);
        {
            std::lock_guard lock(state().mutex);
            if (values) {
                state().fetched = std::move(values);
                state().last = {LastFetchStatus::Success, ""};
            } else {
                // Only the status changes on failure: values from an earlier successful fetch stay
                // waiting and can still be activated.
                state().last = {LastFetchStatus::Failure, why};
            }
        }
        // Runs after the lock is released, so the callback may call LastFetch or Activate; the
        // mutex is not recursive.
        if (done) done();
    });
}

FetchInfo RemoteConfigService::LastFetch() {
    std::lock_guard lock(state().mutex);
    return state().last;
}

bool RemoteConfigService::Activate() {
    std::lock_guard lock(state().mutex);
    if (!state().fetched) return false;
    // Replaces the whole active set without merging, so a key absent from the new document falls
    // back to its default. A second call returns false until another fetch succeeds.
    state().active = std::move(*state().fetched);
    state().fetched.reset();
    return true;
}

std::string RemoteConfigService::GetValue(const std::string& key) {
    std::lock_guard lock(state().mutex);
    // An active value that is empty text still wins over the default.
    if (auto it = state().active.find(key); it != state().active.end()) return it->second;
    if (auto it = state().defaults.find(key); it != state().defaults.end()) return it->second;
    return "";
}

bool RemoteConfigService::HasActiveValues() {
    std::lock_guard lock(state().mutex);
    // Stays false after activating a document with no members, although Activate returned true.
    return !state().active.empty();
}

void RemoteConfigService::ResetForTests() {
    std::lock_guard lock(state().mutex);
    state().defaults.clear();
    state().active.clear();
    state().fetched.reset();
    state().last = {};
}

void RemoteConfigService::SetActiveValuesForTests(std::map<std::string, std::string> values) {
    std::lock_guard lock(state().mutex);
    state().active = std::move(values);
}

}  // namespace sdk
