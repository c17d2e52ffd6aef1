#pragma once
// The "MainMenu" scene: five category cards with their game icons and progress, the daily button,
// the settings panel and the exit prompt.
namespace mentis {

void BuildMainMenuScene();

namespace menu {
inline constexpr int kIconColumns = 4;
// Paths of the main pieces, from the scene's root canvas.
inline constexpr const char* kCardsPath = "Canvas/Scroll/Areas";
inline constexpr const char* kDailyButtonPath = "Canvas/DailyButton";
}  // namespace menu

}  // namespace mentis
