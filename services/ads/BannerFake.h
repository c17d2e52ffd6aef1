#pragma once
// Layout placeholder the height of the banner: reaches from its lower anchor up to the banner's
// height as a fraction of the screen, so a layout keeps that strip free. Set once, when first
// enabled; placed before a back-end exists it gets height 0.
#include "engine/core/Component.h"

class BannerFake : public engine::Behaviour<BannerFake> {
public:
    void UpdateHeightBanner();

protected:
    void OnEnable() override;

private:
    bool done_ = false;
};
