/*
 * Registers scenes that each show one local ad screen above the main menu. A scene's builder does
 * not build the screen itself: it waits for the menu's loaded signal, asks for the menu, and opens
 * the screen when the signal arrives.
 */
#include "app/scenes/LocalAdsPreview.h"

#include <functional>
#include <memory>
#include <string>

#include "core/HubObject.h"
#include "engine/core/Engine.h"
#include "services/sdk/local/ConsentFormWindow.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "services/sdk/local/HouseBannerView.h"

namespace mentis {
namespace {

using namespace sdk::local;

// The hub first (it installs the texts), then the menu, and the screen over it once the menu
// stands, when the hub is awake and speaks the interface language.
void Preview(engine::Engine& engine, std::function<void()> open) {
    BuildHubObject();
    // The handler needs its own subscription, which exists only once Subscribe returns. Shared
    // ownership lets the handler read it later and keeps it alive after Preview has ended.
    auto once = std::make_shared<engine::Subscription>();
    *once = engine.sceneLoaded.Subscribe([&engine, once, open](const std::string& scene) {
        if (scene != "MainMenu" || !*once) return;
        // Unsubscribes and clears the handle before opening, so later visits to the menu do not
        // open the screen again.
        engine.sceneLoaded.Unsubscribe(*once);
        *once = {};
        open();
    });
    // Must follow the subscription, or the signal could be missed.
    engine.LoadScene("MainMenu");
}

}  // namespace

void RegisterLocalAdsPreviewScenes(engine::Engine& engine) {
    const LocalAdSettings settings = LocalAdSettings::FromAppSettings();
    const struct {
        const char* scene;
        FullScreenKind kind;
        int houseAd;
    } screens[] = {{"LocalAdInterstitial", FullScreenKind::Interstitial, 0},
                   {"LocalAdRewarded", FullScreenKind::Rewarded, 3},
                   {"LocalAdAppOpen", FullScreenKind::AppOpen, 4}};
    for (const auto& s : screens) {
        // A copy, because the table is local to this function while the builder runs later.
        const FullScreenKind kind = s.kind;
        // The builders capture this by reference, so the HouseAds list must outlive the registered
        // scenes; settings are copied.
        const HouseAd& ad = HouseAds()[s.houseAd];
        engine.RegisterScene(s.scene, [&engine, kind, &ad, settings] {
            Preview(engine, [kind, &ad, settings] { HouseAdScreen::Open(kind, ad, settings, {}); });
        });
    }
    engine.RegisterScene("LocalAdBanner", [&engine] {
        Preview(engine, [] { HouseBannerView::Create(HouseAds()[1], 0.075f, false, {})->Show(); });
    });
    engine.RegisterScene("LocalAdConsent", [&engine] {
        Preview(engine, [] { ConsentFormWindow::Open(false, {}); });
    });
}

}  // namespace mentis
