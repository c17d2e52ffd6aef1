/*
 * Builds the consent dialog and turns whichever way it ends into a single callback. The buttons,
 * the back key and a teardown from outside all lead to finish, where the first call wins and later
 * ones do nothing. While enabled, the window adds one to the overlay count.
 */
#include "services/sdk/local/ConsentFormWindow.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "services/sdk/local/HouseAds.h"
#include "services/sdk/local/OverlayWidgets.h"

namespace sdk::local {
using engine::Color;
using engine::GameObject;

ConsentFormWindow* ConsentFormWindow::Open(bool reopenedByUser, Answer answered) {
    GameObject* content = nullptr;
    GameObject* root = CreateOverlay("LocalConsentForm", kConsentSortingOrder, Color(0, 0, 0, 0.7f), &content);
    // Stays inactive until the flags, the callback and the children are in place.
    root->SetActive(false);
    auto* window = root->AddComponent<ConsentFormWindow>();
    window->byUser_ = reopenedByUser;
    window->answered_ = std::move(answered);

    const Color ink(0.13f, 0.16f, 0.24f);
    GameObject* panel = AnchoredRect("Panel", content, {0.06f, 0.2f}, {0.94f, 0.8f});
    AddPicture(panel, "Sprites/UI/panel");
    AddText(AnchoredRect("Title", panel, {0.08f, 0.82f}, {0.92f, 0.93f}), Text(text::kConsentTitle), 50, ink, true);
    AddText(AnchoredRect("Message", panel, {0.08f, 0.38f}, {0.92f, 0.81f}), Text(text::kConsentText), 34, ink);
    engine::Ref<ConsentFormWindow> self(window);
    AddCaptionButton(panel, "Accept", {0.1f, 0.23f}, {0.9f, 0.34f}, "Sprites/UI/button_green",
                     Text(text::kConsentAccept), 36, [self] {
                         if (ConsentFormWindow* w = self.get()) w->Accept();
                     });
    AddCaptionButton(panel, "Decline", {0.1f, 0.08f}, {0.9f, 0.19f}, "Sprites/UI/button_grey",
                     Text(text::kConsentDecline), 36, [self] {
                         if (ConsentFormWindow* w = self.get()) w->Decline();
                     });
    root->SetActive(true);
    return window;
}

void ConsentFormWindow::OnEnable() {
    // counted_ pairs each +1 with one -1, so a repeated enable or disable cannot skew the count.
    if (!counted_) CountOverlay(+1);
    counted_ = true;
}

void ConsentFormWindow::OnDisable() {
    if (counted_) CountOverlay(-1);
    counted_ = false;
    finish(std::nullopt);
}

void ConsentFormWindow::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Cancel();
}

void ConsentFormWindow::Cancel() {
    if (byUser_) finish(std::nullopt);
}

void ConsentFormWindow::Abandon() {
    // Dropped first, so finish closes the window but finds no one to call.
    answered_ = nullptr;
    finish(std::nullopt);
}

void ConsentFormWindow::finish(std::optional<bool> personalised) {
    if (done_) return;
    // Set before Destroy and the callback: OnDisable calls finish too, and its empty answer must
    // not follow the one already given by Accept or Decline.
    done_ = true;
    // Held in a local, so the call at the end does not rely on a field of a window already handed
    // to Destroy.
    Answer answered = std::move(answered_);
    answered_ = nullptr;
    if (GameObject* root = gameObject(); root && !root->destroyed()) GameObject::Destroy(root);
    if (answered) answered(personalised);
}

}  // namespace sdk::local
