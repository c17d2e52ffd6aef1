/*
 * Keeps the menu's settings panel in step with the stored language and the audio state. Start
 * fills the labels and the sound icon; cycling the language or switching the sound first changes
 * the hub or the audio manager and then redraws from what they report, so the panel keeps no copy
 * of the choice. A language is handled as a position in lIdiomas, worked out afresh from the
 * preference, and lIdiomasString must stay in the same order for the shown name to match.
 */
#include "core/settings/Ctrl_Settings.h"

#include "core/AudioManager.h"
#include "core/BackKey.h"
#include "core/GameManager.h"
#include "core/menu/Ctrl_MainMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/analytics/FirebaseManager.h"

namespace mentis {
namespace Log = engine::Log;
using texts::LanguageCode;

void Ctrl_Settings::Start() {
    ActualizarIdioma();
    ActualizarSonido();
    if (engine::GameObject* more = goMoreGames.get()) more->SetActive(true);
    if (engine::Label* version = versionText.get()) version->setText(engine::Application::version());
}

void Ctrl_Settings::Update() {
    if (!SceneBackKeyDown()) return;
    if (Ctrl_MainMenu* menu = mainMenu.get()) menu->MostrarSettings(false);
}

int Ctrl_Settings::StoredLanguageIndex() const {
    const GameManager* gm = GameManager::Instance;
    const std::string stored = engine::Prefs::Global().GetString(gm ? gm->PP_language : "Language", "");
    // The preference holds a language name, not a position, so reordering lIdiomas does not change
    // which language is stored.
    const auto code = texts::LanguageFromName(stored);
    if (!code) return -1;
    for (std::size_t i = 0; i < lIdiomas.size(); ++i)
        if (lIdiomas[i] == *code) return static_cast<int>(i);
    return -1;
}

void Ctrl_Settings::ActualizarIdioma() {
    Log::info("Settings: " + std::to_string(lIdiomasString.size()) + " language names");
    engine::Label* label = LanguageTxt.get();
    if (!label) return;
    const GameManager* gm = GameManager::Instance;
    if (gm) label->setFont(gm->GetFont());
    const int i = StoredLanguageIndex();
    // The names are a separate list and may be shorter: with three codes and two names, position 2
    // falls through to the fallback below.
    if (i >= 0 && i < static_cast<int>(lIdiomasString.size())) {
        label->setText(lIdiomasString[i]);
        return;
    }
    // A language the list does not offer (or a list without its name): show the language in use
    // under its own name rather than another entry's.
    const LanguageCode current = gm ? gm->language_ : LanguageCode::EN;
    Log::warning("Settings: the stored language is not among the " + std::to_string(lIdiomas.size()) +
                 " offered; showing " + std::string(texts::LanguageName(current)));
    label->setText(std::string(texts::NativeLanguageName(current)));
}

void Ctrl_Settings::ActualizarSonido() {
    engine::Image* img = imgSonido.get();
    if (!img) return;
    // Without an audio manager the panel shows the off icon.
    const bool on = AudioManager::Instance && AudioManager::Instance->GetVolume();
    img->setSprite(on ? sSonidoOn : sSonidoOff);
}

void Ctrl_Settings::NextIdioma() {
    if (lIdiomas.empty()) return;
    // An unlisted language gives -1, so the next one is position 0; from the last entry the step
    // wraps to 0 as well.
    const int next = StoredLanguageIndex() + 1;
    SetIdioma(next >= static_cast<int>(lIdiomas.size()) ? 0 : next);
}

void Ctrl_Settings::PreviousIdioma() {
    if (lIdiomas.empty()) return;
    // Both position 0 (giving -1) and an unlisted language (giving -2) wrap to the last entry;
    // with five languages that is position 4.
    const int previous = StoredLanguageIndex() - 1;
    SetIdioma(previous < 0 ? static_cast<int>(lIdiomas.size()) - 1 : previous);
}

bool Ctrl_Settings::ApplyLanguage(int iIdioma) {
    GameManager* gm = GameManager::Instance;
    if (iIdioma < 0 || iIdioma >= static_cast<int>(lIdiomas.size())) {
        Log::error("Settings: no language at position " + std::to_string(iIdioma) + " of " +
                   std::to_string(lIdiomas.size()));
        return false;
    }
    if (!gm) {
        Log::error("Settings: no hub object; the language stays");
        return false;
    }
    // Reached only with a position inside lIdiomas and a live hub; the refusals above leave the
    // language untouched.
    return gm->SetLanguage(lIdiomas[iIdioma]);
}

void Ctrl_Settings::SetIdioma(int iIdioma) {
    ApplyLanguage(iIdioma);
    // Redrawn even when the change was refused, so the label follows the stored language and not
    // the request.
    ActualizarIdioma();
}

void Ctrl_Settings::SetIdiomaDropdown(int iIdioma) {
    Log::info("Settings: language entry " + std::to_string(iIdioma));
    ApplyLanguage(iIdioma);
}

void Ctrl_Settings::CambiarSonidoActivo() {
    AudioManager* audio = AudioManager::Instance;
    if (!audio) {
        Log::error("Settings: no audio manager; the sound switch stays");
        return;
    }
    audio->ToggleVolume();
    ActualizarSonido();
    // Read after the toggle, so the event names the state the tap led to.
    const char* tap = audio->GetVolume() ? "sound_on/settings_screen" : "sound_off/settings_screen";
    if (FirebaseManager* fm = FirebaseManager::Instance()) fm->FirebaseButtonTapEvent(tap);
}

void Ctrl_Settings::ClickMoreGames() {
    if (GameManager* gm = GameManager::Instance) gm->PressMoreGamesButton();
}

void Ctrl_Settings::ClickRate() {
    if (GameManager* gm = GameManager::Instance) gm->PressRateButton();
}

}  // namespace mentis
