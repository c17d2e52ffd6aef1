/*
 * Uses the banner height directly as the top anchor: a height of 0.1 sets the anchor to 0.1, and
 * the zero top offset adds no margin.
 */
#include "services/ads/BannerFake.h"

#include "engine/core/GameObject.h"
#include "services/ads/AdsManager.h"

void BannerFake::OnEnable() {
    if (done_) return;
    done_ = true;
    UpdateHeightBanner();
}

void BannerFake::UpdateHeightBanner() {
    engine::Transform& rect = transform();
    const Corvane::AdsManager* ads = Corvane::AdsManager::Instance();
    const float height = ads ? ads->GetBannerHeight() : 0.f;
    rect.setRect(true);
    rect.setAnchorMax({rect.anchorMax().x, height});
    rect.setOffsetMax({rect.offsetMax().x, 0.f});
}
