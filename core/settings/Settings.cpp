/*
 * Runs the older settings panel, which the hub opens and closes through inSettings_. Awake draws
 * the flags, sound icon, version and notification mark, and the button handlers change the hub,
 * the audio manager or the preferences and then redraw the part they touched. Most handlers do
 * nothing unless the hub says the panel is open. The sound button also waits for a message sent at
 * the end of the opening animation.
 */
#include "core/settings/Settings.h"

#include <functional>

#include "core/AudioManager.h"
#include "core/BackKey.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {
using engine::GameObject;
namespace Log = engine::Log;

namespace {
// A true result also proves that the hub exists, which is why the handlers use
// GameManager::Instance without another check after it.
bool PanelOpen() { return GameManager::Instance && GameManager::Instance->inSettings_; }

void PlayButtonSound() {
    if (GameManager::Instance && AudioManager::Instance)
        AudioManager::Instance->PlaySound(GameManager::Instance->buttonClip_, 1);
}

// The object and its active descendants, parents first. The panel may be hidden while this runs,
// so only each object's own switch counts.
void ForEachActive(GameObject& o, const std::function<void(GameObject&)>& fn) {
    // An object switched off hides its whole branch from the walk, so a flag that is off keeps its
    // selector as it was.
    if (!o.activeSelf()) return;
    fn(o);
    for (int i = 0; i < o.childCount(); ++i) ForEachActive(*o.child(i), fn);
}
}  // namespace

void Settings::Awake() {
    SetLanguageFlags();
    SetAudioButton();
    SetVersionText();
    ActualizarIndicadorNotificaciones();
}

void Settings::Update() {
    if (SceneBackKeyDown() && PanelOpen()) PressCloseSettingButton();
}

void Settings::SetLanguageFlags() {
    GameObject* container = flags.get();
    const GameManager* gm = GameManager::Instance;
    if (!container || !gm) return;
    const std::string_view current = texts::LanguageName(gm->language_);
    ForEachActive(*container, [current](GameObject& o) {
        // The container and the selectors are visited too, but they are not flags. Other objects
        // without a "Selector" below them pass through the next line unchanged.
        if (o.name() == "Selector" || o.name() == "Flags") return;
        if (GameObject* selector = o.FindChild("Selector")) selector->SetActive(o.name() == current);
    });
}

void Settings::SetAudioButton() {
    engine::Image* img = soundButton.get();
    if (!img) return;
    const bool on = AudioManager::Instance && AudioManager::Instance->GetVolume();
    img->setSprite(on ? audioOn : audioOff);
}

void Settings::SetVersionText() {
    if (engine::Label* label = versionText.get()) label->setText(engine::Application::version());
}

void Settings::ActualizarIndicadorNotificaciones() {
    // A preference that was never written counts as 1, so notifications start as on.
    if (GameObject* mark = objNotificacionesActivas.get())
        mark->SetActive(engine::Prefs::Global().GetInt(PP_NOTIFICATIONS, 1) == 1);
}

void Settings::PressCloseSettingButton() {
    if (PanelOpen()) GameManager::Instance->CloseSettings();
}

void Settings::PressSoundButton() {
    // interactable_ stays false until the "SetInteractable" message arrives, so taps during the
    // opening animation are ignored.
    if (!PanelOpen() || !interactable_ || !AudioManager::Instance) return;
    AudioManager::Instance->ToggleVolume();
    SetAudioButton();
    // After the switch: silent when sound was just turned off.
    PlayButtonSound();
}

void Settings::PressLanguageButton(GameObject* buttonObject) {
    if (!PanelOpen()) return;
    PlayButtonSound();
    if (!buttonObject) return;
    // The button object's name is the language key, so renaming a flag object breaks its tap.
    const auto code = texts::LanguageFromName(buttonObject->name());
    if (!code) {
        Log::warning("Settings: flag '" + buttonObject->name() + "' names no language");
        return;
    }
    GameManager::Instance->SetLanguage(*code);
    // The selectors are drawn from the hub's language_, so this has to follow SetLanguage.
    SetLanguageFlags();
}

void Settings::PressFacebookButton() {
    if (PanelOpen()) GameManager::Instance->OpenFacebookLink();
}

void Settings::PressInstagramButton() {
    if (PanelOpen()) GameManager::Instance->OpenInstagramLink();
}

void Settings::ClickActivarNotificaciones() {
    engine::Prefs& prefs = engine::Prefs::Global();
    // With nothing stored the first tap reads 1 and writes 0; the next reads 0 and writes 1. The
    // mark is then redrawn from the stored value.
    prefs.SetInt(PP_NOTIFICATIONS, prefs.GetInt(PP_NOTIFICATIONS, 1) == 1 ? 0 : 1);
    prefs.Save();
    ActualizarIndicadorNotificaciones();
}

bool Settings::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "SetInteractable") {
        SetInteractable();
        return true;
    }
    return Behaviour::HandleMessage(name, arg);
}

}  // namespace mentis
