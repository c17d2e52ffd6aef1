#pragma once
#include <string>

namespace mentis {

inline constexpr float kSplashLength = 2.2f;
inline constexpr float kSplashSoundTime = 0.2f;

// The "Splash" scene: background, logo animation with its sound, then the first scene.
void BuildSplashScene();
// The scene the splash hands over to.
inline const std::string kFirstScene = "MainMenu";

}  // namespace mentis
