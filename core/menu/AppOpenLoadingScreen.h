#pragma once
// The loading screen that covers the app's start while an app-open ad may come: the splash's
// background and logo, a spinner and "Loading...", over every hub screen and window (the fade and
// the ads themselves stay above it). It blocks every tap while it shows.
namespace Corvane {
class AppOpenAdLoading;
}

namespace mentis {

inline constexpr int kAppOpenLoadingSortingOrder = 25000;

// Adds the screen and the component that decides whether it shows, as a root of the scene being
// built; the component keeps it hidden unless this launch waits for an app-open ad.
Corvane::AppOpenAdLoading* BuildAppOpenLoadingScreen();

}  // namespace mentis
