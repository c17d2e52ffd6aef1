/*
 * Runs one full-screen ad from opening to close and reports its stages to a listener. Open builds
 * the widgets on an inactive root and then activates it; OnEnable starts the clock and reports the
 * opening and the impression. Update compares the elapsed time with the settings to move the
 * countdown, grant the reward and reveal the close button. Close, Dismiss and OnDisable all lead
 * to finish, which reports the close a single time.
 */
#include "services/sdk/local/HouseAdScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/sdk/local/OverlayWidgets.h"

namespace sdk::local {
using engine::Color;
using engine::GameObject;

namespace {

const Color kInk(0.13f, 0.16f, 0.24f);
const Color kPanel(0.97f, 0.96f, 0.93f);

// The one source of the delay for the button's first state, the countdown and closable, so the
// three agree.
float CloseDelay(FullScreenKind kind, const LocalAdSettings& s) {
    switch (kind) {
        case FullScreenKind::Interstitial: return s.interstitialCloseDelaySeconds;
        case FullScreenKind::AppOpen: return s.appOpenCloseDelaySeconds;
        case FullScreenKind::Rewarded: return 0;  // may be left at any time, without the reward
    }
    return 0;
}

}  // namespace

HouseAdScreen* HouseAdScreen::Open(FullScreenKind kind, const HouseAd& ad, const LocalAdSettings& settings,
                                   FullScreenListener listener) {
    GameObject* content = nullptr;
    GameObject* root = CreateOverlay("LocalAd", kAdScreenSortingOrder, Color(0.05f, 0.07f, 0.12f, 0.96f), &content);
    // OnEnable calls the listener and Update uses closeButton_ without a null check, so the root
    // stays inactive until everything is set.
    root->SetActive(false);
    auto* screen = root->AddComponent<HouseAdScreen>();
    screen->kind_ = kind;
    screen->settings_ = settings;
    screen->listener_ = std::move(listener);
    // build looks up the content column through root_, so this must come first.
    screen->root_ = root;
    screen->build(ad);
    (void)content;
    root->SetActive(true);
    return screen;
}

void HouseAdScreen::build(const HouseAd& ad) {
    GameObject* column = root_->FindChild("Content");
    // The button callbacks hold this Ref and check it, so a press after the screen is gone does
    // nothing.
    engine::Ref<HouseAdScreen> self(this);

    GameObject* panel = AnchoredRect("Panel", column, {0.06f, 0.1f}, {0.94f, 0.86f});
    AddPicture(panel, "Sprites/UI/panel", kPanel);
    // The mark every ad carries, so no one takes it for the app's own screen.
    GameObject* badge = AnchoredRect("Badge", column, {0.06f, 0.88f}, {0.2f, 0.92f});
    AddPicture(badge, "Sprites/UI/white", Color(1.f, 0.76f, 0.18f));
    AddText(AnchoredRect("Text", badge, {0, 0}, {1, 1}), Text(text::kAdBadge), 30, kInk, true);

    if (kind_ == FullScreenKind::AppOpen)
        AddText(AnchoredRect("Welcome", panel, {0.08f, 0.85f}, {0.92f, 0.95f}), Text(text::kWelcomeBack), 54, kInk,
                true);
    GameObject* picture = AnchoredRect("Picture", panel, {0.2f, 0.46f}, {0.8f, 0.85f});
    AddPicture(picture, ad.picture)->setPreserveAspect(true);
    AddText(AnchoredRect("Name", panel, {0.06f, 0.36f}, {0.94f, 0.45f}), Text(ad.scene), 64, kInk, true);
    AddText(AnchoredRect("Tagline", panel, {0.08f, 0.24f}, {0.92f, 0.36f}), Text(ad.tagline), 38, kInk);
    AddCaptionButton(panel, "Play", {0.18f, 0.1f}, {0.82f, 0.2f}, "Sprites/UI/button_green", Text(text::kPlay), 44,
                     [self] {
                         if (HouseAdScreen* s = self.get()) s->Click();
                     });

    GameObject* status = AnchoredRect("Status", column, {0.22f, 0.88f}, {0.8f, 0.92f});
    // Starts empty. Update writes to it for rewarded ads and interstitials; on an app-open ad it
    // stays blank.
    status_ = AddText(status, "", 32, Color::white());
    if (kind_ == FullScreenKind::Rewarded) {
        GameObject* bar = AnchoredRect("Progress", column, {0.06f, 0.05f}, {0.94f, 0.075f});
        AddPicture(bar, "Sprites/UI/white", Color(1, 1, 1, 0.25f));
        engine::Image* fill = AddPicture(AnchoredRect("Fill", bar, {0, 0}, {1, 1}), "Sprites/UI/white",
                                         Color(0.3f, 0.85f, 0.4f));
        fill->setType(engine::ImageType::Filled);
        fill->setFillMethod(engine::FillMethod::Horizontal);
        fill->setFillAmount(0);
        progress_ = fill;
    }
    if (kind_ == FullScreenKind::AppOpen) {
        closeButton_ = AddCaptionButton(column, "Continue", {0.18f, 0.015f}, {0.82f, 0.08f}, "Sprites/UI/button_blue",
                                        Text(text::kContinue), 40,
                                        [self] {
                                            if (HouseAdScreen* s = self.get()) s->Close();
                                        })
                           ->gameObject();
    } else {
        closeButton_ = AddCaptionButton(column, "Close", {0.82f, 0.875f}, {0.94f, 0.935f}, "Sprites/UI/icon_close", "",
                                        0,
                                        [self] {
                                            if (HouseAdScreen* s = self.get()) s->Close();
                                        })
                           ->gameObject();
    }
    // With a delay of 5 the button starts hidden and Update reveals it later. A rewarded ad has a
    // delay of 0, so its button shows from the start.
    closeButton_->SetActive(CloseDelay(kind_, settings_) <= 0);
}

void HouseAdScreen::OnEnable() {
    openedAt_ = engine::Time::unscaledTimeAsDouble();
    if (!counted_) CountOverlay(+1);
    counted_ = true;
    if (!reportedOpen_) {
        // Never reset, so enabling the screen again cannot report a second opening or impression.
        reportedOpen_ = true;
        if (listener_.opened) listener_.opened();
        if (listener_.impression) listener_.impression();
    }
}

void HouseAdScreen::OnDisable() {
    if (counted_) CountOverlay(-1);
    counted_ = false;
    // Torn down from outside (the app quits, a test ends): the owner still hears the close.
    finish();
}

// Used by Update to reveal the button and by Close to refuse an early press. Exactly at the delay
// already counts as closable.
bool HouseAdScreen::closable() const {
    return engine::Time::unscaledTimeAsDouble() - openedAt_ >= CloseDelay(kind_, settings_);
}

void HouseAdScreen::Update() {
    const double elapsed = engine::Time::unscaledTimeAsDouble() - openedAt_;
    if (kind_ == FullScreenKind::Rewarded && !rewardGranted_) {
        const float watch = settings_.rewardedWatchSeconds;
        // After 6 of 30 seconds the bar is filled to 0.2.
        if (engine::Image* p = progress_.get()) p->setFillAmount(static_cast<float>(elapsed / watch));
        if (elapsed >= watch) {
            // Set before the listener is called. Later frames skip this branch, so the reward is
            // granted once.
            rewardGranted_ = true;
            if (listener_.rewarded) listener_.rewarded();
            if (engine::Label* s = status_.get()) s->setText(Text(text::kRewardGranted));
        } else if (int left = static_cast<int>(std::ceil(watch - elapsed)); left != shownSeconds_) {
            // The label is rewritten only when the whole second changes. With 30 seconds to watch,
            // 0.4 elapsed gives ceil(29.6) = 30 and 1.2 gives ceil(28.8) = 29. The initial -1
            // makes the first frame write.
            shownSeconds_ = left;
            if (engine::Label* s = status_.get()) s->setText(TextWithNumber(text::kRewardIn, left));
        }
    } else if (kind_ == FullScreenKind::Interstitial && !closeButton_->activeSelf()) {
        // The same countdown, here towards the close delay; once nothing is left the label is
        // emptied.
        if (int left = static_cast<int>(std::ceil(CloseDelay(kind_, settings_) - elapsed)); left != shownSeconds_) {
            shownSeconds_ = left;
            if (engine::Label* s = status_.get()) s->setText(left > 0 ? TextWithNumber(text::kCloseIn, left) : "");
        }
    }
    // Only a button that began hidden gets here, and only once, as it is active from then on.
    if (!closeButton_->activeSelf() && closable()) {
        closeButton_->SetActive(true);
        if (kind_ == FullScreenKind::Interstitial)
            if (engine::Label* s = status_.get()) s->setText("");
    }
    // Close does its own check, so the back key is ignored while the ad may not be closed yet.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}

void HouseAdScreen::Close() {
    if (finished_ || !closable()) return;
    Dismiss();
}

// Only reports; the screen stays open, and every further press before the close is reported again.
void HouseAdScreen::Click() {
    if (!finished_ && listener_.clicked) listener_.clicked();
}

// Unlike Close, this skips the delay check. finish runs before Destroy, so the listener hears of
// the close first, and the finish call in OnDisable then has nothing left to do.
void HouseAdScreen::Dismiss() {
    if (finished_) return;
    finish();
    if (GameObject* root = root_.get()) GameObject::Destroy(root);
}

void HouseAdScreen::finish() {
    if (finished_) return;
    // Set before the listener runs, so a Close, Dismiss or Click made from inside its callback
    // does nothing.
    finished_ = true;
    // Moved out first: the listener may open the next ad at once.
    FullScreenListener listener = std::move(listener_);
    listener_ = {};
    if (listener.closed) listener.closed();
}

}  // namespace sdk::local
