#pragma once
// What the AdMob back-end needs of the AdMob network's ads SDK and of its consent-form service.
// The real SDK is not on this machine; the desktop app serves house ads through an implementation
// of this interface, and tests drive a scripted one.
//
// Threads: unless a call says otherwise, every callback below may arrive on ANY thread, at any
// later moment, and also before the call that asked for it has returned. A caller hands each one
// to the main thread before touching its own state, and must expect a callback that comes twice,
// never, or after the caller (or the ad object it concerns) is gone. All calls INTO the SDK are
// made on the main thread.
//
// Ownership: each ad object (banner or full-screen ad) is handed out as a unique_ptr and has
// exactly one owner; destroying the object releases the ad in the SDK. After that the SDK raises
// none of its events, except one that was already on its way.
//
// Unit ids are configuration: an implementation never writes them to a log.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/AdRevenue.h"
#include "services/ads/AdUnitIds.h"

namespace sdk::admob {

// An error of a load, a show or of the consent service: a code and the SDK's own description.
struct SdkError {
    int code = 0;
    std::string message;
    // "Code <code>: <message>", the text the log sentences carry.
    std::string Describe() const;
};

// Settings that apply to every request from the moment they are set.
struct RequestSettings {
    bool childDirected = false;
};

// One ad request: string extras (empty when none apply).
struct LoadRequest {
    std::map<std::string, std::string> extras;
};

// Who served an ad, for revenue records.
struct AdSourceInfo {
    std::string mediationAdapterClassName;
};

// What the start reports when it has completed: the names of the adapters that are ready.
struct StartReport {
    std::vector<std::string> readyAdapters;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// --- full-screen ads ---

enum class FullScreenFormat { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2, AppOpen = 3 };
const char* ToString(FullScreenFormat format);

// Events of one shown full-screen ad. Any may be empty. Each may arrive on any thread.
struct FullScreenAdListener {
    std::function<void()> onOpened;
    std::function<void(const SdkError&)> onFailedToShow;
    std::function<void()> onImpression;
    std::function<void()> onClosed;
    std::function<void()> onClicked;
    std::function<void(const Corvane::AdValue&)> onPaid;
};

class FullScreenAd {
public:
    // Releases the ad in the SDK.
    virtual ~FullScreenAd() = default;
    virtual FullScreenFormat Format() const = 0;
    // The ad can be shown now (false once it was shown or has expired in the SDK).
    virtual bool CanShow() const = 0;
    // Replaces the listener; set it before Show.
    virtual void SetListener(FullScreenAdListener listener) = 0;
    // Shows the ad over the app. For the two rewarded formats `onReward` runs (on any thread)
    // when the user has earned the reward; the other formats ignore it.
    virtual void Show(std::function<void(const Reward&)> onReward = {}) = 0;
    virtual AdSourceInfo SourceInfo() const = 0;
};

// The loaded ad, or an error (then the ad is null). May arrive on any thread.
using FullScreenLoadCallback = std::function<void(std::unique_ptr<FullScreenAd> ad, std::optional<SdkError> error)>;

// --- banners ---

// A banner size in density-independent pixels.
struct BannerSizeDp {
    int widthDp = 320;
    int heightDp = 50;
    // Width follows the screen and the SDK picks the height.
    bool adaptive = false;

    static BannerSizeDp Standard() { return {320, 50, false}; }
    static BannerSizeDp Leaderboard() { return {728, 90, false}; }
    bool operator==(const BannerSizeDp&) const = default;
};

// Events of one banner. Each may arrive on any thread. A loaded banner refreshes itself now and
// then; every refresh is reported through onLoaded (or onFailedToLoad) again.
struct BannerListener {
    std::function<void()> onLoaded;
    std::function<void(const SdkError&)> onFailedToLoad;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const Corvane::AdValue&)> onPaid;
};

class BannerAd {
public:
    // Removes the banner from the screen and releases it in the SDK.
    virtual ~BannerAd() = default;
    virtual void SetListener(BannerListener listener) = 0;
    virtual void Load(const LoadRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual AdSourceInfo SourceInfo() const = 0;
};

// --- consent-form service ---

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
// The service's own name of a status: "UNKNOWN", "NOT_REQUIRED", "REQUIRED", "OBTAINED".
const char* ToString(ConsentStatus status);

struct ConsentQuery {
    bool underAgeOfConsent = false;
};

// A loaded consent form; shared, because it stays with its holder to be shown again later.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form; `onDismissed` (any thread) gets an error when it could not be shown.
    virtual void Show(std::function<void(std::optional<SdkError>)> onDismissed) = 0;
};

using ConsentFormCallback = std::function<void(std::shared_ptr<ConsentForm> form, std::optional<SdkError> error)>;

// --- the SDK ---

class AdmobSdk {
public:
    virtual ~AdmobSdk() = default;

    // Starts the SDK once; later calls only report completion again. `onComplete` on any thread.
    virtual void Start(std::function<void(const StartReport&)> onComplete) = 0;
    virtual std::string VersionString() const = 0;
    // The unit ids the SDK publishes for test mode: they always fill with test ads.
    virtual std::string TestBannerUnitId() const = 0;
    virtual std::string TestUnitId(FullScreenFormat format) const = 0;
    virtual void SetRequestSettings(const RequestSettings& settings) = 0;
    // Whether the app is paused while a full-screen ad covers it (meaningful on some phones only).
    virtual void SetPauseAppWhileAdShows(bool pause) = 0;

    // Loads one full-screen ad. `orientation` is given for app-open ads only.
    virtual void LoadFullScreen(FullScreenFormat format, const std::string& unitId, const LoadRequest& request,
                                std::optional<Corvane::AdOrientation> orientation,
                                FullScreenLoadCallback onResult) = 0;

    // A new banner view, not yet loaded and not on screen.
    virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, BannerSizeDp size,
                                                   Corvane::BannerPosition position) = 0;
    // The screen-wide banner size for the current orientation (the SDK picks its height).
    virtual BannerSizeDp AnchoredAdaptiveBannerSize() const = 0;

    // Consent: asks the service for the current consent information; `onUpdated` (any thread)
    // gets an error when it could not be obtained.
    virtual void UpdateConsentInfo(const ConsentQuery& query,
                                   std::function<void(std::optional<SdkError>)> onUpdated) = 0;
    // What the last update found (main thread, after its callback).
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(ConsentFormCallback onLoaded) = 0;
};

}  // namespace sdk::admob
