#pragma once
// The two settings panels as the scenes hold them, hidden until opened.
namespace engine {
class GameObject;
}

namespace mentis {

class Ctrl_MainMenu;
class Ctrl_Settings;
class Settings;

// The menu's panel under `parent` ("Settings"), wired to the menu controller.
Ctrl_Settings* BuildMenuSettingsPanel(engine::GameObject* parent, Ctrl_MainMenu* menu);

// The older panel under `parent` ("Settings"): flags "Flags/<CODE>", sound, notifications,
// social pages, version and close. Its opening animation makes the sound button react.
Settings* BuildOlderSettingsPanel(engine::GameObject* parent);

// Seconds of the older panel's opening animation; the sound button reacts after it.
inline constexpr float kOlderPanelOpenTime = 0.3f;

}  // namespace mentis
