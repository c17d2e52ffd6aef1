#pragma once
// The mediation SDK the LevelPlay back-end serves its ads through: start with the app key, load and
// show interstitials and rewarded videos, one banner view at a time (size and position), impression
// records for revenue, consent and meta-data setters, and the app's pause state.
//
// Threads. Every call below is made on the main thread and returns at once; the queries
// (IsInterstitialReady, IsRewardedAvailable) must be safe to ask while callbacks are being delivered.
// Callbacks of MediationListener may arrive on ANY thread (the SDK's own workers, or the calling
// thread during a call), late, twice, or after the caller has lost interest; a caller hands each one
// to the main thread before acting on it and drops what is stale. Nothing here throws.
//
// Secrets. The app key is configuration: an implementation never writes it to a log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sdk::levelplay {

enum class BannerSize {
    Standard,   // 50 dp high
    Large,      // 90 dp high
    Rectangle,  // 250 dp high
    Smart,      // screen-wide; 90 dp on tall screens, else 50 dp
};

enum class BannerPosition { Top, Bottom };

// Names one banner view; 0 is never a view.
using BannerViewId = std::uint64_t;

// Why a load or show failed. Holds no key or unit id.
struct AdError {
    int code = 0;
    std::string description;
    // "code N: description", for log sentences.
    std::string ToText() const { return "code " + std::to_string(code) + ": " + description; }
};

// The SDK's record of one shown ad, passed on for revenue attribution.
struct ImpressionRecord {
    std::string adNetwork;
    std::string adUnit;  // the format's name ("banner", "interstitial", "rewarded_video"), not a unit id
    std::string placement;
    std::optional<double> revenueUsd;  // missing when the network does not tell
};

// What the SDK reports. Every callback may arrive on any thread (see the top of this file).
class MediationListener {
public:
    virtual ~MediationListener() = default;

    // Start: completed once after Start; `sdkVersion` is the SDK's version text.
    virtual void OnStarted(const std::string& sdkVersion) = 0;
    // One record per impression of any format.
    virtual void OnImpression(const ImpressionRecord& record) = 0;

    // Banner view `view` (as returned by LoadBanner). A loaded banner shows at once.
    virtual void OnBannerLoaded(BannerViewId view) = 0;
    virtual void OnBannerLoadFailed(BannerViewId view, const AdError& error) = 0;
    virtual void OnBannerClicked(BannerViewId view) = 0;
    virtual void OnBannerScreenPresented(BannerViewId view) = 0;
    virtual void OnBannerScreenDismissed(BannerViewId view) = 0;
    virtual void OnBannerLeftApplication(BannerViewId view) = 0;

    // Interstitial: one is loaded at a time; ready or load-failed answers each LoadInterstitial.
    virtual void OnInterstitialReady() = 0;
    virtual void OnInterstitialLoadFailed(const AdError& error) = 0;
    virtual void OnInterstitialOpened() = 0;
    virtual void OnInterstitialShowFailed(const AdError& error) = 0;
    virtual void OnInterstitialShowSucceeded() = 0;
    virtual void OnInterstitialClosed() = 0;
    virtual void OnInterstitialClicked() = 0;

    // Rewarded video: available or unavailable answers each LoadRewarded.
    virtual void OnRewardedAvailable() = 0;
    virtual void OnRewardedUnavailable() = 0;
    virtual void OnRewardedOpened() = 0;
    virtual void OnRewardedShowFailed(const AdError& error) = 0;
    // Watched to the end: the reward is due.
    virtual void OnRewardedEarned() = 0;
    virtual void OnRewardedClosed() = 0;
    virtual void OnRewardedClicked() = 0;
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // Set before Start. The SDK keeps the listener (shared, so a callback in flight never outlives
    // it) until it is replaced; nullptr detaches it, after which no new callback begins.
    virtual void SetListener(std::shared_ptr<MediationListener> listener) = 0;
    // Free-form settings handed to the mediated networks ("is_child_directed" -> "true"/"false").
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    // The user's consent to personalised ads.
    virtual void SetConsent(bool consent) = 0;
    // Starts the SDK for every format; OnStarted follows. A second call does nothing.
    virtual void Start(const std::string& appKey) = 0;
    // Checks the SDK's set-up and writes the outcome to the device log only.
    virtual void ValidateIntegration() = 0;
    // The app went to the background (true) or came back (false).
    virtual void SetPaused(bool paused) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Shows the loaded interstitial; opened/show-succeeded/closed or show-failed follow.
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded() = 0;

    // Creates a new banner view and loads it; the returned id names it in the banner callbacks.
    // One view at a time: the caller destroys the previous view first.
    virtual BannerViewId LoadBanner(BannerSize size, BannerPosition position) = 0;
    // Removes the view from the screen and frees it; an unknown or already destroyed id is ignored.
    virtual void DestroyBanner(BannerViewId view) = 0;
};

}  // namespace sdk::levelplay
