#pragma once
// Blocking download of an https address with a time and size cap. Plain http, redirects to
// anything but https, and every other scheme are refused. Run it off the main thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace sdk {

struct FetchLimits {
    double timeoutSeconds = 5;          // whole transfer, connection included
    std::size_t maxBytes = 256 * 1024;  // a longer body is dropped, not cut
};

enum class FetchError { None, NotHttps, TimedOut, TooLarge, Network, HttpStatus, Cancelled };
const char* Name(FetchError error);

struct FetchResult {
    FetchError error = FetchError::None;
    std::string body;
    std::string detail;  // why it failed, for the console
    bool ok() const { return error == FetchError::None; }
};

// True for "https://" followed by a host, without spaces or control characters.
bool IsHttpsUrl(const std::string& url);

// `cancel`, when given and set, aborts the transfer early (app shutting down).
FetchResult HttpsGet(const std::string& url, const FetchLimits& limits, const std::atomic<bool>* cancel = nullptr);

// Replaces the network transport (tests); the caps are still applied to what it returns.
// nullptr restores the real one.
using HttpsTransport = std::function<FetchResult(const std::string& url, const FetchLimits&, const std::atomic<bool>*)>;
void SetHttpsTransportForTests(HttpsTransport transport);

}  // namespace sdk
