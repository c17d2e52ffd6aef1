#pragma once
// Creates the service singletons once per run on an object that survives scene loads, and points
// their local event logs at the app's data folder.
#include <filesystem>

namespace engine {
class GameObject;
}
namespace Corvane {
class AdsManager;
class AdjustManager;
}  // namespace Corvane
class FirebaseManager;
class RateNativo;

namespace mentis {

struct ServiceObjects {
    engine::GameObject* object = nullptr;
    FirebaseManager* analytics = nullptr;
    Corvane::AdjustManager* attribution = nullptr;
    Corvane::AdsManager* ads = nullptr;
    RateNativo* rating = nullptr;
};

class ServicesBootstrap {
public:
    // Adds a "Services" child to `persistentRoot` (an object the caller keeps across scene loads),
    // or a "Services" root kept across scene loads when it is null. A second call creates nothing
    // and returns the live services.
    static ServiceObjects Create(engine::GameObject* persistentRoot, const std::filesystem::path& dataDir);
};

}  // namespace mentis
