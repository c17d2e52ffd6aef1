// The consent chain of the AdMob back-end: update the consent information, load the form, show it
// when consent is required, keep it for a later change, and start the SDK once the question is
// settled. The service answers on any thread; every answer is handed to the main thread first.
#include "services/ads/AdsManager.h"
#include "services/ads/admob/AdmobAdsSystem.h"
#include "services/ads/admob/AdmobCallbacks.h"

namespace Corvane {

namespace {
constexpr AdLogContext kCtx = AdLogContext::GENERAL;
using sdk::admob::ConsentStatus;
using sdk::admob::SdkError;

// With code 3 and message "x", loading a form gives "Error loading consent form. Error code: 3.
// Error msg:x".
std::string errorSentence(const char* what, const SdkError& e) {
    return std::string("Error ") + what + ". Error code: " + std::to_string(e.code) + ". Error msg:" + e.message;
}
}  // namespace

// Entry of the chain. Without an SDK or a manager it stops silently, and nothing further along the
// chain runs.
void AdmobAdsSystem::UpdateConsentInfo() {
    const AdsManager* m = Manager();
    if (!m_sdk || !m) return;
    Log("Updating consent info...", kCtx);
    m_sdk->UpdateConsentInfo({m->TagForChildDirectedTreatment()},
                             admobcb::OnMain<std::optional<SdkError>>(
                                 m_alive, [this](std::optional<SdkError> e) { OnConsentInfoUpdated(std::move(e)); }));
}

void AdmobAdsSystem::OnConsentInfoUpdated(std::optional<SdkError> error) {
    if (error) {
        Log(errorSentence("updating consent info", *error), kCtx);
        // An answer kept from an earlier run may still settle the question.
        return StartWhenConsentSettled();
    }
    Log("Consent info updated", kCtx);
    // With no form to show, the stored status alone decides whether the SDK may start.
    if (!m_sdk->IsConsentFormAvailable()) return StartWhenConsentSettled();
    Log("Consent form available. Loading consent form...", kCtx);
    LoadConsentForm(false);
}

// Both routes load the same way and differ in the handler: the chain's own shows the form only
// when consent is required, the player's shows it in any case. There is no null check on m_sdk
// here; UpdateConsentInfo and ShowConsentForm make it before the chain gets this far.
void AdmobAdsSystem::LoadConsentForm(bool byUser) {
    m_sdk->LoadConsentForm(admobcb::OnMain<std::shared_ptr<sdk::admob::ConsentForm>, std::optional<SdkError>>(
        m_alive, [this, byUser](std::shared_ptr<sdk::admob::ConsentForm> form, std::optional<SdkError> e) {
            if (byUser)
                OnLoadConsentFormByUser(std::move(form), std::move(e));
            else
                OnLoadConsentForm(std::move(form), std::move(e));
        }));
}

void AdmobAdsSystem::OnLoadConsentForm(std::shared_ptr<sdk::admob::ConsentForm> form, std::optional<SdkError> error) {
    if (error || !form) {
        _consentForm.reset();
        // A missing form without an error is treated as a failure too; the default error keeps the
        // log sentence complete.
        Log(errorSentence("loading consent form", error.value_or(SdkError{})), kCtx);
        return StartWhenConsentSettled();
    }
    Log("Consent form loaded", kCtx);
    _consentForm = std::move(form);
    const ConsentStatus status = m_sdk->GetConsentStatus();
    if (status == ConsentStatus::Required) {
        Log("Consent required. Showing consent form...", kCtx);
        // The SDK is not started on this path. OnShowForm loads another form once this one is
        // answered, and that second pass gets beyond the Required check.
        _consentForm->Show(admobcb::OnMain<std::optional<SdkError>>(
            m_alive, [this](std::optional<SdkError> e) { OnShowForm(std::move(e)); }));
        return;
    }
    Log(std::string("Consent: ") + sdk::admob::ToString(status), kCtx);
    if (status == ConsentStatus::Obtained) SetConsentFormModificationReady();
    // This handler runs again after each later change of consent, when the SDK may already be up,
    // hence the check.
    if (!m_isSDKInitialized) InitAdsSystem();
}

void AdmobAdsSystem::OnShowForm(std::optional<SdkError> error) {
    if (error) {
        _consentForm.reset();
        return Log(errorSentence("showing consent form", *error), kCtx);
    }
    SetConsentFormModificationReady();
    // A fresh form for a later change; its answer finds the question settled and starts the SDK.
    LoadConsentForm(false);
}

// A form kept from an earlier load is shown at once; otherwise one is loaded first and shown by
// OnLoadConsentFormByUser.
void AdmobAdsSystem::ShowConsentForm() {
    if (!m_sdk) return;
    if (!_consentForm) return LoadConsentForm(true);
    _consentForm->Show(admobcb::OnMain<std::optional<SdkError>>(
        m_alive, [this](std::optional<SdkError> e) { OnForcedShowForm(std::move(e)); }));
}

void AdmobAdsSystem::OnLoadConsentFormByUser(std::shared_ptr<sdk::admob::ConsentForm> form,
                                             std::optional<SdkError> error) {
    if (error || !form) {
        _consentForm.reset();
        return Log(errorSentence("loading consent form", error.value_or(SdkError{})), kCtx);
    }
    Log("Consent form loaded", kCtx);
    _consentForm = std::move(form);
    // The status is not consulted: the player asked for the form, so it shows even when consent
    // was already given.
    _consentForm->Show(admobcb::OnMain<std::optional<SdkError>>(
        m_alive, [this](std::optional<SdkError> e) { OnForcedShowForm(std::move(e)); }));
}

void AdmobAdsSystem::OnForcedShowForm(std::optional<SdkError> error) {
    // The form just used is replaced by a fresh one, ready for the next ShowConsentForm. On
    // failure the form is dropped instead, so the next call loads anew.
    if (!error) return LoadConsentForm(false);
    _consentForm.reset();
    Log(errorSentence("showing consent form", *error), kCtx);
}

void AdmobAdsSystem::SetConsentFormModificationReady() {
    // Set before the event, so a listener that asks IsConsentFormModificationReady gets true. The
    // event can fire more than once: after a required form is answered, OnShowForm raises it, and
    // the reload raises it again when the status is Obtained. Listeners must bear the repeat.
    _isConsentFormModificationReady = true;
    m_events.OnConsentFormModificationReady.Invoke();
}

void AdmobAdsSystem::StartWhenConsentSettled() {
    if (m_isSDKInitialized) return;
    const ConsentStatus status = m_sdk->GetConsentStatus();
    // Any other status leaves the SDK unstarted here, so no ads are requested while the question
    // is open.
    if (status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained) InitAdsSystem();
}

}  // namespace Corvane
