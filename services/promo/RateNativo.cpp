#include "services/promo/RateNativo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/config/AppSettings.h"

namespace {
// Long enough for the dialog to take the focus once the launch has completed.
constexpr float kDialogGraceSeconds = 0.25f;
// The platform store's own address form, used when the settings give no store-page prefix, so the
// fall-back always has somewhere to go.
constexpr const char* kBuiltInStorePrefix = "market://details?id=";
}  // namespace

RateNativo::RateNativo() : androidRateUrl(mentis::AppSettings::Get().storePagePrefix()) {}

void RateNativo::Awake() {
    if (s_instance && s_instance != this) {
        engine::Log::warning("RateNativo: one is already live; this second one removes itself");
        engine::GameObject::Destroy(this);
        return;
    }
    s_instance = this;
    _reviewManager.emplace();
}

void RateNativo::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void RateNativo::OnApplicationFocus(bool focused) {
    // The review dialog took the screen: no fallback.
    if (!focused) abrirUrl = false;
}

void RateNativo::Rate() {
    if (!_reviewManager) _reviewManager.emplace();
    StartRoutine(ReviewRequest());
}

engine::Routine RateNativo::ReviewRequest() {
    abrirUrl = true;
    auto request = _reviewManager->RequestReviewFlow();
    // Polled a frame at a time: the store answers on the main thread at the start of a frame.
    while (!request->isDone) co_await engine::nextFrame();
    if (request->error != sdk::ReviewErrorCode::NoError) {
        OpenStorePage();
        co_return;
    }
    sdk::ReviewInfo info = request->info;
    co_await engine::nextFrame();

    auto launch = _reviewManager->LaunchReviewFlow(info);
    while (!launch->isDone) co_await engine::nextFrame();
    if (launch->error != sdk::ReviewErrorCode::NoError) {
        OpenStorePage();
        co_return;
    }
    // Real time: the store's dialog is not tied to the game clock.
    co_await engine::waitRealtime(kDialogGraceSeconds);
    if (abrirUrl) OpenStorePage();
}

std::string RateNativo::StorePageUrl() const {
    const std::string prefix = engine::Application::IsAllowedURL(androidRateUrl) ? androidRateUrl : kBuiltInStorePrefix;
    return prefix + engine::Application::identifier();
}

void RateNativo::OpenStorePage() { engine::Application::OpenURL(StorePageUrl()); }
