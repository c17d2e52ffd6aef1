#pragma once
// The consent service of the local network. It says whether the player must be asked (a European
// locale and no answer kept), loads and shows the network's consent form, and keeps the answer in
// the data folder. Its answers come on the delivery's thread, as a remote service's would.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Object.h"
#include "services/sdk/local/ConsentFormWindow.h"
#include "services/sdk/local/AdDelivery.h"
#include "services/sdk/local/ConsentStore.h"
#include "services/sdk/local/LocalAdServer.h"

namespace sdk::local {

enum class ConsentStatus { UNKNOWN = 0, REQUIRED = 1, NOT_REQUIRED = 2, OBTAINED = 3 };
const char* ConsentStatusName(ConsentStatus status);

class LocalConsentService {
public:
    // `country` gives the locale's country code (the platform's by default).
    LocalConsentService(ConsentStore store, std::shared_ptr<AdDelivery> delivery,
                        std::function<std::string()> country = {});
    // Main thread. A form still open is closed without an answer, which nobody hears of.
    ~LocalConsentService();
    LocalConsentService(const LocalConsentService&) = delete;
    LocalConsentService& operator=(const LocalConsentService&) = delete;

    // Any thread. Reads the kept answer and the locale; `done` hears of it on the delivery.
    void RequestInfoUpdate(bool underAgeOfConsent, std::function<void(AdError)> done);
    ConsentStatus status() const;
    bool formAvailable() const;
    bool personalisedAds() const;

    // Any thread. Fails while no information update has completed or no form is available.
    void LoadForm(std::function<void(AdError)> done);
    // Main thread. Opens the form; `dismissed` hears on the delivery once it is answered (the
    // answer saved) or, when reopened, closed without one.
    void ShowForm(bool reopenedByUser, std::function<void(AdError)> dismissed);
    bool formShowing() const;

    const ConsentStore& store() const { return store_; }

private:
    ConsentStore store_;
    std::shared_ptr<AdDelivery> delivery_;
    std::function<std::string()> country_;
    mutable std::mutex mutex_;
    bool updated_ = false;
    bool inEurope_ = false;
    bool showing_ = false;
    bool underAge_ = false;
    ConsentRecord record_;
    engine::Ref<ConsentFormWindow> window_;
};

}  // namespace sdk::local
