/*
 * Decides which promotion links may be opened, opens them, and supplies the picture download caps.
 * LeaveAppFor applies the same https test that callers use to filter entries beforehand.
 */
#include "services/promo/PromoLinks.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/ads/AdsManager.h"
#include "services/config/SettingSection.h"
#include "services/sdk/HttpsFetch.h"

namespace mentis::promo {
namespace {
// The unsigned char parameter matters: tolower is undefined for negative char values, which
// non-ASCII bytes can be.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

bool IsOpenableLink(const std::string& link) { return sdk::IsHttpsUrl(link); }

bool PromotesThisApp(const std::string& link) {
    const std::string id = lower(engine::Application::identifier());
    // An empty identifier would be found in every link and rule them all out, hence the first
    // test.
    return !id.empty() && lower(link).find(id) != std::string::npos;
}

bool LeaveAppFor(const std::string& link) {
    if (!IsOpenableLink(link)) {
        engine::Log::warning("Promotion link not opened: it is not an https address. Open link cancelled");
        return false;
    }
    if (Corvane::AdsManager* ads = Corvane::AdsManager::Instance()) ads->SetAppPausedInternally();
    return engine::Application::OpenURL(link);
}

sdk::PictureLimits PictureLimits() {
    sdk::PictureLimits limits;
    SettingSection s("crossPromotion");
    float timeout = static_cast<float>(limits.fetch.timeoutSeconds);
    int maxKb = static_cast<int>(limits.fetch.maxBytes / 1024);
    s.read("pictureTimeoutSeconds", timeout);
    s.read("pictureMaxKilobytes", maxKb);
    // Zero or negative settings keep the preset cap; a negative size would turn huge as size_t.
    if (timeout > 0) limits.fetch.timeoutSeconds = timeout;
    if (maxKb > 0) limits.fetch.maxBytes = static_cast<size_t>(maxKb) * 1024;
    return limits;
}

}  // namespace mentis::promo
