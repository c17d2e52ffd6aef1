#pragma once
// The local ad network as one piece: its worker, its ad server and its consent service, shared by
// the two SDK faces the back-ends talk to. Made once per run when the settings ask for it.
#include <memory>

#include "services/sdk/local/AdDelivery.h"
#include "services/sdk/local/LocalAdServer.h"
#include "services/sdk/local/LocalAdSettings.h"
#include "services/sdk/local/LocalConsentService.h"

namespace sdk::local {

struct LocalNetwork {
    LocalAdSettings settings;
    std::shared_ptr<AdDelivery> delivery;
    std::shared_ptr<LocalAdServer> server;
    std::shared_ptr<LocalConsentService> consent;

    // `dataDir` holds the consent answer.
    static std::shared_ptr<LocalNetwork> Create(const LocalAdSettings& settings, const std::filesystem::path& dataDir,
                                                std::shared_ptr<AdDelivery> delivery = {});
};

// The banner's height as a share of the screen's height for a height in density-independent
// pixels, at the screen's density.
float BannerHeightFraction(int heightDp);

}  // namespace sdk::local
