/*
 * Registers a factory for the LevelPlay network with the ad manager; when run, it adds the
 * back-end component to the given game object and returns it as an IAdsSystem.
 */
#include "services/ads/levelplay/LevelPlayBackEnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ads/AdsManager.h"
#include "services/ads/levelplay/LevelPlayAdsSystem.h"

namespace Corvane {

void RegisterLevelPlayBackEnd(std::shared_ptr<sdk::levelplay::MediationSdk> sdk) {
    if (!sdk) {
        engine::Log::warning("LevelPlay back-end not registered: no mediation SDK given");
        return;
    }
    // The lambda holds its own reference to the SDK, keeping it alive for as long as the factory
    // is registered.
    AdsManager::RegisterBackEnd(AdNetwork::LEVELPLAY, [sdk](engine::GameObject& object) -> IAdsSystem* {
        return object.AddComponent<LevelPlayAdsSystem>(sdk);
    });
}

}  // namespace Corvane
