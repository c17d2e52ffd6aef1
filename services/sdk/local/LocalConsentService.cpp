/*
 * Decides from the locale and the stored answer whether the player must be asked for consent, and
 * runs the form that asks. RequestInfoUpdate has to come first: until then the status is unknown
 * and loading a form fails. It fills the fields behind the mutex that the queries read, and an
 * answer in the form updates the same record, so the status changes without another update.
 */
#include "services/sdk/local/LocalConsentService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/consent/GDPR.h"
#include "services/sdk/local/ConsentFormWindow.h"

namespace sdk::local {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::REQUIRED: return "REQUIRED";
        case ConsentStatus::NOT_REQUIRED: return "NOT_REQUIRED";
        case ConsentStatus::OBTAINED: return "OBTAINED";
        case ConsentStatus::UNKNOWN: break;
    }
    // Also covers a value outside the enum.
    return "UNKNOWN";
}

LocalConsentService::LocalConsentService(ConsentStore store, std::shared_ptr<AdDelivery> delivery,
                                         std::function<std::string()> country)
    : store_(std::move(store)),
      delivery_(std::move(delivery)),
      country_(country ? std::move(country) : [] { return engine::Application::localeCountry(); }) {}

LocalConsentService::~LocalConsentService() {
    // The window's answer callback points at this object, so a window left open must be told to
    // drop it.
    if (ConsentFormWindow* w = window_.get()) w->Abandon();
}

// The locale and the store are read before the lock is taken, so queries on other threads don't
// wait for the file. The fields are then set together, and no query sees a new region with an old
// answer.
void LocalConsentService::RequestInfoUpdate(bool underAgeOfConsent, std::function<void(AdError)> done) {
    const std::string code = country_();
    const bool europe =
        std::any_of(GDPR::kCountries.begin(), GDPR::kCountries.end(), [&](std::string_view c) { return c == code; });
    const ConsentRecord record = store_.Load();
    {
        std::lock_guard lock(mutex_);
        updated_ = true;
        inEurope_ = europe;
        underAge_ = underAgeOfConsent;
        record_ = record;
    }
    delivery_->After(0, [done = std::move(done)] { done(AdError{}); });
}

// A kept answer outranks the region: a player who answered in Europe and now has another locale is
// OBTAINED, not NOT_REQUIRED.
ConsentStatus LocalConsentService::status() const {
    std::lock_guard lock(mutex_);
    if (!updated_) return ConsentStatus::UNKNOWN;
    if (record_.answered) return ConsentStatus::OBTAINED;
    return inEurope_ ? ConsentStatus::REQUIRED : ConsentStatus::NOT_REQUIRED;
}

bool LocalConsentService::formAvailable() const {
    std::lock_guard lock(mutex_);
    // A player who has answered can reopen the form outside Europe too, to change the answer.
    return updated_ && (inEurope_ || record_.answered);
}

bool LocalConsentService::personalisedAds() const {
    std::lock_guard lock(mutex_);
    // Under the age of consent, or asked and not answered: only ads chosen without the player's data.
    if (underAge_) return false;
    // The age flag was tested first, so it overrides even a kept yes.
    if (record_.answered) return record_.personalisedAds;
    return updated_ && !inEurope_;
}

bool LocalConsentService::formShowing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

void LocalConsentService::LoadForm(std::function<void(AdError)> done) {
    AdError error;
    {
        std::lock_guard lock(mutex_);
        if (!updated_)
            error = {AdError::INVALID_REQUEST, "Consent information was not updated before loading the form"};
        else if (!inEurope_ && !record_.answered)
            error = {AdError::NO_FILL, "No consent form is needed for this locale"};
    }
    delivery_->After(0, [done = std::move(done), error] { done(error); });
}

void LocalConsentService::ShowForm(bool reopenedByUser, std::function<void(AdError)> dismissed) {
    {
        std::lock_guard lock(mutex_);
        if (showing_) {
            delivery_->After(0, [dismissed = std::move(dismissed)] {
                dismissed(AdError{AdError::INVALID_REQUEST, "The consent form is already showing"});
            });
            return;
        }
        // Claimed under the lock before the window opens, so a second call is refused until the
        // callback below clears it.
        showing_ = true;
    }
    // The window lives on the main thread; the answer goes back through the delivery.
    window_ = ConsentFormWindow::Open(reopenedByUser, [this, dismissed = std::move(dismissed)](std::optional<bool> answer) {
        if (answer) {
            // Saved outside the lock, then copied to record_, so the status is already OBTAINED
            // when `dismissed` runs. Closing without an answer changes nothing and still reports
            // no error.
            const ConsentRecord record{true, *answer};
            store_.Save(record);
            std::lock_guard lock(mutex_);
            record_ = record;
        }
        {
            std::lock_guard lock(mutex_);
            showing_ = false;
        }
        delivery_->After(0, [dismissed] { dismissed(AdError{}); });
    });
}

}  // namespace sdk::local
