#include "services/ServicesBootstrap.h"

#include "engine/core/GameObject.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/ads/admob/AdmobAdsSystem.h"
#include "services/ads/levelplay/LevelPlayBackEnd.h"
#include "services/promo/RateNativo.h"
#include "services/sdk/local/LocalAdmobSdk.h"
#include "services/sdk/local/LocalMediationSdk.h"
#include "services/sdk/local/LocalNetwork.h"

namespace mentis {
namespace {

// With the local network asked for in the settings, the back-ends serve its house ads; without it
// (the shipped default) no back-end is registered here and the run has no ads.
void RegisterLocalAdNetwork(const std::filesystem::path& dataDir) {
    const sdk::local::LocalAdSettings settings = sdk::local::LocalAdSettings::FromAppSettings();
    if (!settings.enabled) return;
    auto network = sdk::local::LocalNetwork::Create(settings, dataDir);
    Corvane::RegisterAdmobBackEnd(std::make_shared<sdk::local::LocalAdmobSdk>(network));
    Corvane::RegisterLevelPlayBackEnd(std::make_shared<sdk::local::LocalMediationSdk>(network));
}

}  // namespace

ServiceObjects ServicesBootstrap::Create(engine::GameObject* persistentRoot, const std::filesystem::path& dataDir) {
    FirebaseManager::SetDataDir(dataDir);
    Corvane::AdjustManager::SetDataDir(dataDir);

    ServiceObjects out;
    if (auto* ads = Corvane::AdsManager::Instance()) {
        out = {ads->gameObject(), FirebaseManager::Instance(), Corvane::AdjustManager::Instance(), ads,
               RateNativo::Instance()};
        return out;
    }
    RegisterLocalAdNetwork(dataDir);
    out.object = engine::GameObject::Create("Services", persistentRoot);
    if (!persistentRoot) engine::GameObject::DontDestroyOnLoad(out.object);
    // Analytics first: the ad layer waits on it.
    out.analytics = out.object->AddComponent<FirebaseManager>();
    out.attribution = out.object->AddComponent<Corvane::AdjustManager>();
    out.ads = out.object->AddComponent<Corvane::AdsManager>();
    out.rating = out.object->AddComponent<RateNativo>();
    return out;
}

}  // namespace mentis
