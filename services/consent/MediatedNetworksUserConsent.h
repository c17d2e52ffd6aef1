#pragma once
// Hands the consent and age settings to the networks the AdMob SDK mediates, all drawn from the ad
// manager's child-directed setting. The AdMob back-end calls it while it starts.
namespace Corvane {

class MediatedNetworksUserConsent {
public:
    // Without a live ad manager nothing is handed over (no network may start without it anyway).
    static void SetConsent();
    // The same, with the child-directed setting given.
    static void SetConsent(bool childDirected);
};

}  // namespace Corvane
