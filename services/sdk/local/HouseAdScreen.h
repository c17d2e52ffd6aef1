#pragma once
// A full-screen house ad over the whole app: an interstitial whose close button appears after a
// few seconds, a rewarded ad that grants its reward only once watched to the end, or an app-open
// ad with a button to go on to the app. It counts on unscaled time, so a paused game does not
// hold it. The back key closes it once it may be closed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/sdk/local/HouseAds.h"
#include "services/sdk/local/LocalAdSettings.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace sdk::local {

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

// What the screen reports, on the main thread. `closed` comes last and exactly once.
struct FullScreenListener {
    std::function<void()> opened, impression, clicked, rewarded;
    std::function<void()> closed;
};

class HouseAdScreen : public engine::Behaviour<HouseAdScreen> {
public:
    // Main thread. Builds and opens the screen; it destroys itself when closed.
    static HouseAdScreen* Open(FullScreenKind kind, const HouseAd& ad, const LocalAdSettings& settings,
                               FullScreenListener listener);

    // The close button (or the app-open ad's button to go on): reports the reward first when it
    // was earned, then the close. Refused while the close button is not shown yet.
    void Close();
    // The ad's own button: a click.
    void Click();
    // Closes at once whatever the delay (the owner is going away).
    void Dismiss();

    bool closable() const;
    bool rewardGranted() const { return rewardGranted_; }
    FullScreenKind kind() const { return kind_; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void build(const HouseAd& ad);
    void finish();

    FullScreenKind kind_ = FullScreenKind::Interstitial;
    LocalAdSettings settings_;
    FullScreenListener listener_;
    double openedAt_ = 0;
    bool reportedOpen_ = false;
    bool rewardGranted_ = false;
    bool finished_ = false;
    bool counted_ = false;
    int shownSeconds_ = -1;
    engine::Ref<engine::GameObject> root_, closeButton_;
    engine::Ref<engine::Label> status_;
    engine::Ref<engine::Image> progress_;
};

}  // namespace sdk::local
