#pragma once
// Stand-in for the remote-configuration service: defaults, one fetch, activation, and the text
// value of a key. The values come from a source named in the settings ("remoteConfig.source"):
//   "resource:NAME"  a JSON document shipped in resources, standing in for the server (default)
//   "https://..."    a JSON document fetched over https with a time and size cap
// The document is one JSON object; a member's value is taken as text (a string as it is, any
// other JSON value as its compact JSON text). Safe to call from any thread.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "services/sdk/HttpsFetch.h"

namespace sdk {

enum class LastFetchStatus { Success, Failure, Pending };
const char* Name(LastFetchStatus status);

struct RemoteSource {
    std::string url = "resource:remote_config";
    FetchLimits limits;
    // The "remoteConfig" section of the settings in force.
    static RemoteSource FromSettings();
};

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    std::string failure;  // why the last fetch failed
};

class RemoteConfigService {
public:
    static void SetDefaults(std::map<std::string, std::string> defaults);
    // Fetches `source` on the returned worker thread (the caller joins it); `done` runs there once
    // the fetch has ended. Values fetched are held back until Activate.
    static std::thread FetchAsync(RemoteSource source, std::shared_ptr<std::atomic<bool>> cancel,
                                  std::function<void()> done);
    static FetchInfo LastFetch();
    // Makes the last fetched values the active ones; false when nothing was fetched.
    static bool Activate();
    // The active value, else the default, else empty text.
    static std::string GetValue(const std::string& key);
    static bool HasActiveValues();

    // Forgets defaults, fetches and values (tests).
    static void ResetForTests();
    // Activates `values` as if fetched (tests of the readers).
    static void SetActiveValuesForTests(std::map<std::string, std::string> values);
};

}  // namespace sdk
