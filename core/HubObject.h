#pragma once
// The hub object as a scene holds it: GameManager with its shared clips and fonts, the
// scene-change fade, the rate window, the cross-promotion window and the debug panel.
namespace engine {
class GameObject;
}

namespace mentis {

class GameManager;

struct HubObjectOptions {
    // Also create the ad, analytics, attribution and review services under the hub object.
    bool withServices = true;
};

// Call from a scene builder (or at run time). When a hub object already lives, nothing is built
// and the live one is returned: a scene's copy would only remove itself.
GameManager* BuildHubObject(const HubObjectOptions& options = {});

// Seconds of the fade clip: covered (scene load) at kFadeLoadTime, off again at kFadeLength.
inline constexpr float kFadeLoadTime = 0.35f;
inline constexpr float kFadeLength = 0.7f;

}  // namespace mentis
