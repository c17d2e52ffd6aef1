#pragma once
// Scenes that open one screen of the local ad network over the main menu, to look at it:
// "LocalAdInterstitial", "LocalAdRewarded", "LocalAdAppOpen", "LocalAdBanner", "LocalAdConsent".
namespace engine {
class Engine;
}

namespace mentis {
void RegisterLocalAdsPreviewScenes(engine::Engine& engine);
}
