#pragma once
namespace mentis {
// A plain "MainMenu": the hub object, a titled screen and the background music. Stands until the
// menu with its category cards is registered in its place.
void BuildPlainMainMenuScene();
}  // namespace mentis
