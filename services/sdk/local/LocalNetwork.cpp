/*
 * Builds the network's shared parts and works out banner heights. Create hands one delivery to
 * both the ad server and the consent service, so the two work through the same object.
 */
#include "services/sdk/local/LocalNetwork.h"

#include <algorithm>

#include "engine/platform/Application.h"

namespace sdk::local {

std::shared_ptr<LocalNetwork> LocalNetwork::Create(const LocalAdSettings& settings,
                                                   const std::filesystem::path& dataDir,
                                                   std::shared_ptr<AdDelivery> delivery) {
    auto net = std::make_shared<LocalNetwork>();
    net->settings = settings;
    net->delivery = delivery ? std::move(delivery) : std::make_shared<WorkerDelivery>();
    net->server = std::make_shared<LocalAdServer>(settings, net->delivery);
    net->consent = std::make_shared<LocalConsentService>(ConsentStore(dataDir / settings.consentFile), net->delivery);
    return net;
}

float BannerHeightFraction(int heightDp) {
    const engine::ScreenInfo& s = engine::Application::screen();
    if (s.height <= 0) return 0;
    const float dpi = s.dpi > 0 ? s.dpi : 160.f;
    // At 320 dpi on a 1920-pixel-high screen, 50 dp is 100 pixels, about 0.052; the clamp caps the
    // share at half the screen.
    return std::clamp(heightDp * (dpi / 160.f) / static_cast<float>(s.height), 0.f, 0.5f);
}

}  // namespace sdk::local
