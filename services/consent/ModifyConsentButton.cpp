/*
 * Keeps the button hidden until the consent form can be modified, and opens the form on a click.
 * The first OnEnable() either shows the button at once or subscribes to the ad manager's event,
 * whose callback shows it and ends the subscription.
 */
#include "services/consent/ModifyConsentButton.h"

#include "engine/core/GameObject.h"
#include "services/ads/AdsManager.h"

namespace Corvane {

void ModifyConsentButton::ButtonClick() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowConsentForm();
}

void ModifyConsentButton::OnEnable() {
    // A second pass would overwrite m_readySub and lose the handle needed to unsubscribe.
    if (m_firstEnableDone) return;
    m_firstEnableDone = true;
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->IsConsentFormModificationReady()) {
        ShowButton(true);
        return;
    }
    ShowButton(false);
    m_readySub = AdsManager::OnConsentFormModificationReady.Subscribe(
        [this] {
            ShowButton(true);
            StopListening();
        },
        this);
}

// The callback captures this, so it must not outlive the component.
void ModifyConsentButton::OnDestroy() { StopListening(); }

void ModifyConsentButton::ShowButton(bool show) {
    if (engine::GameObject* button = _buttonObject.get()) button->SetActive(show);
}

void ModifyConsentButton::StopListening() {
    if (m_readySub) AdsManager::OnConsentFormModificationReady.Unsubscribe(m_readySub);
    m_readySub = {};
}

}  // namespace Corvane
