#include "services/ServicesBootstrap.h"

#include "engine/core/GameObject.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/promo/RateNativo.h"

namespace mentis {

ServiceObjects ServicesBootstrap::Create(engine::GameObject* persistentRoot, const std::filesystem::path& dataDir) {
    FirebaseManager::SetDataDir(dataDir);
    Corvane::AdjustManager::SetDataDir(dataDir);

    ServiceObjects out;
    if (auto* ads = Corvane::AdsManager::Instance()) {
        out = {ads->gameObject(), FirebaseManager::Instance(), Corvane::AdjustManager::Instance(), ads,
               RateNativo::Instance()};
        return out;
    }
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
