#pragma once
// The banner strip of the local network: a house ad across the full width of the screen at its
// bottom (or top), `heightFraction` of the screen's height tall. It is a view of the network's
// own, above the app's screens and kept across scene loads, so only its owner removes it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/sdk/local/HouseAds.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace sdk::local {

class HouseBannerView : public engine::Behaviour<HouseBannerView> {
public:
    // Main thread. Built hidden; Show puts it on screen.
    static HouseBannerView* Create(const HouseAd& ad, float heightFraction, bool atTop, std::function<void()> onClick);

    void Show();
    void Hide();
    bool shown() const;
    // Removes the view; the pointer is not to be used after.
    void Destroy();
    float heightFraction() const { return heightFraction_; }

protected:
    void LateUpdate() override;

private:
    void fitText();

    // Widest the ad inside the strip gets, as width over height.
    static constexpr float kWidestShape = 9.f;

    float heightFraction_ = 0.08f;
    std::function<void()> onClick_;
    float fittedFor_ = -1;
    engine::Ref<engine::GameObject> strip_, box_;
    engine::Ref<engine::Label> name_, tagline_, play_;
};

}  // namespace sdk::local
