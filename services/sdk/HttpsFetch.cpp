/*
 * Fetches an https address with libcurl, blocking the calling thread, and reports failure as a
 * FetchError instead of throwing one of its own. HttpsGet checks the address, picks the test
 * transport or curlGet, and checks the body size again. During a transfer libcurl calls onData and
 * onProgress, which share a Transfer on curlGet's stack.
 */
#include "services/sdk/HttpsFetch.h"

#include <curl/curl.h>

#include <mutex>

namespace sdk {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Returning fewer bytes than offered makes libcurl stop with a write error. With a cap of 262144
// and 260000 bytes held, a chunk of 4000 would make 264000, so it is refused whole.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

FetchResult curlGet(const std::string& url, const FetchLimits& limits, const std::atomic<bool>* cancel) {
    // libcurl's global setup must run once before its handles are used; call_once covers first
    // fetches that start on several threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    FetchResult out;
    CURL* curl = curl_easy_init();
    if (!curl) return {FetchError::Network, "", "the transfer library could not start"};
    Transfer t;
    t.maxBytes = limits.maxBytes;
    t.cancel = cancel;
    long timeoutMs = static_cast<long>(limits.timeoutSeconds * 1000);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Stops early when the server announces its size; onData catches bodies whose size is not
    // known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Without this libcurl never calls onProgress, and cancel would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // Tested first because an abort by onData comes back as a plain write error, which would
    // otherwise be reported as Network.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) return {FetchError::TooLarge, "", "the answer is too large"};
    if (rc == CURLE_OPERATION_TIMEDOUT) return {FetchError::TimedOut, "", "no answer in time"};
    if (rc == CURLE_ABORTED_BY_CALLBACK) return {FetchError::Cancelled, "", "cancelled"};
    if (rc == CURLE_UNSUPPORTED_PROTOCOL) return {FetchError::NotHttps, "", "a redirect left https"};
    if (rc != CURLE_OK) return {FetchError::Network, "", curl_easy_strerror(rc)};
    if (status < 200 || status > 299)
        return {FetchError::HttpStatus, "", "the server answered with status " + std::to_string(status)};
    out.body = std::move(t.body);
    return out;
}

std::mutex g_transportMutex;
HttpsTransport g_transport;

}  // namespace

const char* Name(FetchError error) {
    switch (error) {
        case FetchError::None: return "None";
        case FetchError::NotHttps: return "NotHttps";
        case FetchError::TimedOut: return "TimedOut";
        case FetchError::TooLarge: return "TooLarge";
        case FetchError::Network: return "Network";
        case FetchError::HttpStatus: return "HttpStatus";
        case FetchError::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

bool IsHttpsUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return url[scheme.size()] != '/';
}

FetchResult HttpsGet(const std::string& url, const FetchLimits& limits, const std::atomic<bool>* cancel) {
    if (!IsHttpsUrl(url)) return {FetchError::NotHttps, "", "only https addresses are fetched"};
    HttpsTransport transport;
    {
        std::lock_guard lock(g_transportMutex);
        // Copied under the lock and called outside it, so a slow transfer does not block other
        // fetches or a transport change.
        transport = g_transport;
    }
    FetchResult r = transport ? transport(url, limits, cancel) : curlGet(url, limits, cancel);
    if (r.ok() && r.body.size() > limits.maxBytes) return {FetchError::TooLarge, "", "the answer is too large"};
    return r;
}

void SetHttpsTransportForTests(HttpsTransport transport) {
    std::lock_guard lock(g_transportMutex);
    g_transport = std::move(transport);
}

}  // namespace sdk
