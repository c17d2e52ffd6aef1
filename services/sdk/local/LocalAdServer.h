#pragma once
// The ad server of the local network: answers load requests for the four formats with house ads,
// after the configured latency and at the configured fill rate, on the delivery's thread. It keeps
// no ad of its own: each answer is a plain record the caller owns.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "services/ads/AdTypes.h"
#include "services/sdk/local/AdDelivery.h"
#include "services/sdk/local/LocalAdSettings.h"

namespace sdk::local {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// One filled request.
struct ServedAd {
    std::uint64_t id = 0;
    Corvane::AdFormat format = Corvane::AdFormat::INTERSTITIAL;
    int houseAd = 0;  // index into HouseAds()
    std::chrono::system_clock::time_point loadedAt;
};

struct AdError {
    enum Code { NONE = 0, INVALID_REQUEST = 1, NO_FILL = 3 };
    int code = NONE;
    std::string message;
    explicit operator bool() const { return code != NONE; }
};

class LocalAdServer {
public:
    // Called once per request: an ad, or an error and no ad.
    using LoadDone = std::function<void(std::optional<ServedAd>, AdError)>;
    // Unit ids the network publishes for test mode: they always fill, whatever the fill rate.
    static constexpr const char* kTestUnitPrefix = "local-test/";

    LocalAdServer(LocalAdSettings settings, std::shared_ptr<AdDelivery> delivery, WallClock clock = {});

    // Any thread. Answers through `done` on the delivery after the load latency. An empty unit id
    // is an invalid request; a test unit always fills; otherwise a fill draw decides between a
    // house ad and a no-fill.
    void Load(Corvane::AdFormat format, const std::string& unitId, LoadDone done);
    // An app-open ad older than the configured expiry is stale; other formats never are.
    bool IsFresh(const ServedAd& ad) const;

    const LocalAdSettings& settings() const { return settings_; }
    AdDelivery& delivery() { return *delivery_; }
    std::chrono::system_clock::time_point now() const { return clock_(); }

private:
    LocalAdSettings settings_;
    std::shared_ptr<AdDelivery> delivery_;
    WallClock clock_;
    std::mutex mutex_;
    std::mt19937 random_;
    std::uint64_t nextId_ = 1;
    int nextHouseAd_ = 0;
};

}  // namespace sdk::local
