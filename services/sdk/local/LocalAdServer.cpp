/*
 * Answers ad requests with a house ad or an error, handed over through the delivery object after
 * the set latency. Load decides the outcome at once, under the mutex that guards the random
 * generator, the id counter and the rotation; only the answer waits.
 */
#include "services/sdk/local/LocalAdServer.h"

#include "services/sdk/local/HouseAds.h"

namespace sdk::local {

LocalAdServer::LocalAdServer(LocalAdSettings settings, std::shared_ptr<AdDelivery> delivery, WallClock clock)
    : settings_(std::move(settings)),
      delivery_(std::move(delivery)),
      clock_(clock ? std::move(clock) : WallClock([] { return std::chrono::system_clock::now(); })) {
    // A nonzero seed repeats the same draws and the same first ad on each run; 0 takes a seed from
    // the clock.
    const auto seed = settings_.seed != 0
                          ? static_cast<std::uint32_t>(settings_.seed)
                          : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    random_.seed(seed);
    nextHouseAd_ = static_cast<int>(random_() % HouseAds().size());
}

void LocalAdServer::Load(Corvane::AdFormat format, const std::string& unitId, LoadDone done) {
    std::optional<ServedAd> ad;
    AdError error;
    {
        std::lock_guard lock(mutex_);
        if (unitId.empty()) {
            error = {AdError::INVALID_REQUEST, "Invalid request: no ad unit given"};
        } else if (unitId.rfind(kTestUnitPrefix, 0) != 0 &&
                   std::uniform_real_distribution<float>(0.f, 1.f)(random_) >= settings_.fillRate) {
            // With a fill rate of 0.7, a draw of 0.8 ends here. Units with the test prefix skip
            // the draw and get an ad.
            error = {AdError::NO_FILL, "No fill: no house ad matched the request"};
        } else {
            // Round the house ads, so two ads in a row are never the same game.
            ad = ServedAd{nextId_++, format, nextHouseAd_, {}};
            nextHouseAd_ = (nextHouseAd_ + 1) % static_cast<int>(HouseAds().size());
        }
    }
    // Holds nothing of the server: an answer may outlive it.
    delivery_->After(settings_.loadLatencySeconds, [clock = clock_, ad, error, done = std::move(done)]() mutable {
        // Stamped at handover, so the latency does not count towards the ad's age.
        if (ad) ad->loadedAt = clock();
        done(std::move(ad), std::move(error));
    });
}

bool LocalAdServer::IsFresh(const ServedAd& ad) const {
    if (ad.format != Corvane::AdFormat::APP_OPEN_AD) return true;
    const auto age = clock_() - ad.loadedAt;
    // With an expiry of 4 hours, an ad exactly 4 hours old is no longer fresh.
    return age < std::chrono::duration<double, std::ratio<3600>>(settings_.appOpenExpiryHours);
}

}  // namespace sdk::local
