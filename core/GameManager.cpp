/*
 * Runs the hub object that outlives scene changes and holds language, fonts, ad clock, links and
 * daily mode. Awake builds it in a fixed order: audio manager, first-run defaults, stored
 * settings, then what depends on them. A scene change goes from CambiarEscena through StartFade to
 * the fade's AnimationFunctions, which does the load; AfterSceneLoad tidies up afterwards. A
 * request that comes too late for the running fade waits in queuedScene_ until Update finds the
 * fade off. Settings and the ad clock's remainder are kept in the global Prefs, so they carry over
 * between runs.
 */
#include "core/GameManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/AnimationFunctions.h"
#include "core/AudioManager.h"
#include "core/GameTextsContainer.h"
#include "core/HubServices.h"
#include "core/daily/DailyRun.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Font.h"
#include "engine/ui/Label.h"
#include "services/config/AppSettings.h"

namespace mentis {
using engine::GameObject;
namespace Log = engine::Log;
using engine::Prefs;
using texts::LanguageCode;

// Starts on the normal fonts; Awake calls SetFont once the stored language is known.
GameManager::GameManager()
    : NormalFont(&engine::Fonts::Normal()),
      RussianFont(&engine::Fonts::Russian()),
      currentFont_(NormalFont),
      NormalPROFont(&engine::Fonts::Normal()),
      RussianPROFont(&engine::Fonts::Russian()),
      currentProFont_(NormalPROFont) {}

// --- creation ---

void GameManager::Awake() {
    if (Instance && Instance != this) {
        // A scene that holds its own copy: the live hub stays as it is.
        GameObject::Destroy(gameObject());
        // Leaving here keeps the copy from subscribing to scene loads, adding a second audio
        // manager and counting another session.
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
    engine::Engine::Get().sceneLoaded.Subscribe([this](const std::string& scene) { AfterSceneLoad(scene); }, this);
    IniciarListaJuegos();
    engine::Application::sleepTimeoutNeverSleep(false);
    if (activateDebugTexts) {
        if (GameObject* panel = DebugObject.get()) {
            panel->SetActive(true);
            if (GameObject* text = panel->FindChild("Text")) debugText_ = text->GetComponent<engine::Label>();
        }
        DebugPrint(engine::Application::productName() + " " + engine::Application::version());
    }
    // Has to come before LoadStoredSettings, which passes the stored sound switch to
    // AudioManager::Instance and skips it when there is none.
    gameObject()->AddComponent<AudioManager>();
    gameObject()->AddComponent<GameTextsContainer>();

    Prefs& prefs = Prefs::Global();
    // The defaults must be written before LoadStoredSettings reads them. Its fallback for the
    // sound switch is 0, so without this step a new install would start silent.
    if (prefs.GetInt(PP_gameLaunched, 0) == 0) FirstRunReset();
    LoadStoredSettings();
    SetLinks();
    SetFont();
    // The session counter already includes this run. PP_RateShown is set by the yes and don't-ask
    // buttons, so a window that was merely closed comes back in the next run.
    if (prefs.GetInt(PP_Sessions, 0) >= 2 && prefs.GetInt(PP_RateShown, 0) == 0) Invoke("OpenRateWindow", 0.8f);

    _timeToShowAdsStart = engine::Time::time();
    const float fresh = static_cast<float>(_minutesUntilShowAds) * 60.f;
    float stored = prefs.HasKey(PP_TIME_LEFT_TO_SHOW_ADS) ? prefs.GetFloat(PP_TIME_LEFT_TO_SHOW_ADS, fresh) : fresh;
    // NaN or plus infinity would survive the subtraction and std::max in CanShowAds and never drop
    // to zero, so ads would stay blocked in this run and, once saved, in later ones.
    if (!std::isfinite(stored)) {
        Log::warning("Hub: stored ad clock is not a number; starting it again");
        stored = fresh;
    }
    _timeLeftToShowAds = stored;
}

void GameManager::FirstRunReset() {
    Prefs& p = Prefs::Global();
    p.SetInt(PP_gameLaunched, 1);
    p.SetInt(PP_Sessions, 0);
    p.SetInt(PP_audioOnOff, 1);
    p.SetString(PP_language, std::string(texts::LanguageName(texts::GetSystemLanguage())));
    p.SetInt(PP_CrossShownOnce, 0);
    for (const std::string* key : {&PP_CP_Launched, &PP_FC_Launched, &PP_FN_Launched, &PP_PC_Launched,
                                   &PP_RR_Launched, &PP_SC_Launched, &PP_SL_Launched, &PP_TC_Launched})
        p.SetInt(*key, 0);
    // -1 marks the order as not drawn yet; LoadStoredSettings replaces it later in the same Awake.
    p.SetInt(PP_GAME_ORDER, -1);
    p.Save();
}

void GameManager::LoadStoredSettings() {
    Prefs& p = Prefs::Global();

    if (AudioManager::Instance) AudioManager::Instance->SetVolume(p.GetInt(PP_audioOnOff, 0) == 1);

    // The fallback 2 stands for a key that was never written. That case stores 0, so the
    // countdown, minutes times 60, is set up once and not restarted by later runs.
    switch (p.GetInt(PP_CrossShownOnce, 2)) {
        case 2:
            crossPromoFirstTimeShown = false;
            p.SetInt(PP_CrossShownOnce, 0);
            p.SetFloat(PP_TimeToCross, static_cast<float>(minutesToPlayToCrossFirstTime_) * 60.f);
            break;
        case 1: crossPromoFirstTimeShown = true; break;
        case 0: crossPromoFirstTimeShown = false; break;
        default: break;
    }

    const std::string stored = p.GetString(PP_language, "");
    const auto code = texts::LanguageFromName(stored);
    // A name that is unknown, empty or without texts in the app ends up as EN, and EN is stored so
    // that the next start finds a valid name.
    if (code && texts::IsSelectable(*code)) {
        language_ = *code;
    } else {
        Log::info("Hub: stored language '" + stored + "' is not one the app speaks; using EN");
        language_ = LanguageCode::EN;
        p.SetString(PP_language, "EN");
        p.Save();
    }

    // FirstRunReset leaves 0, so the first run counts as 1 and the second as 2, the value from
    // which Awake offers the rate window.
    p.SetInt(PP_Sessions, p.GetInt(PP_Sessions, 1) + 1);

    if (!p.HasKey(PP_GAME_ORDER) || p.GetInt(PP_GAME_ORDER, -1) == -1) {
        const auto ticks = static_cast<uint64_t>(engine::Clock::localNow().ticks);
        // Keeps the low 32 bits of the tick count as a bit pattern, so the stored number may be
        // negative: 0x80000000 becomes -2147483648.
        p.SetInt(PP_GAME_ORDER, static_cast<int32_t>(static_cast<uint32_t>(ticks & 0xffffffffu)));
        // The menu order must stay the same for the install, even if this run ends abruptly.
        p.Save();
    }
}

void GameManager::IniciarListaJuegos() {
    // Names are added to whatever the list holds, so a second call would double them. Awake calls
    // this once, after the check for a live hub.
    auto append = [](std::vector<std::string>& list, std::initializer_list<const char*> names) {
        for (const char* n : names) list.emplace_back(n);
    };
    append(lNombreMemoria, {"TapColors", "ShoppingList", "RiskyRoad", "PairsOfCards", "FindTheNew", "FacesAndNames",
                            "CookingPizza", "ShiningCells"});
    append(lNombresRazonamiento, {"FillTheLine", "LondonTower", "MasterMind", "RushHour", "Sudoku", "Sumon"});
    append(lNombresAtencion, {"CorrectSide", "Differences", "FindTheIntruder", "HiddenObjects", "Puzzles",
                              "WordsAndColors", "WordSearch"});
    append(lNombresVisuoespacial, {"Proportion", "StopBall", "Shapeline", "Symmetry", "TetrisTangram", "Figures"});
    append(lNombresCoordinacion,
           {"CambioCarril", "CortaFruta", "DosPuntos", "FuegoPeligroso", "IzquierdaDerecha", "Laberinto"});
}

void GameManager::SetLinks() {
    const auto& s = AppSettings::Get();
    moreGamesAndroid = s.developerPage();
    facebookLink = s.facebookLink();
    instagramLink = s.instagramLink();
}

void GameManager::SetFont() {
    // Reads language_, so a caller has to set the language first. RU selects the Russian font of
    // both kinds, and other languages share the normal ones.
    const bool russian = language_ == LanguageCode::RU;
    currentFont_ = russian ? RussianFont : NormalFont;
    currentProFont_ = russian ? RussianPROFont : NormalPROFont;
}

bool GameManager::SetLanguage(LanguageCode language) {
    // A refused language leaves the field, the fonts and the stored name untouched. An accepted
    // one changes all three and is saved at once.
    if (!texts::IsSelectable(language)) {
        Log::error("Hub: language " + std::to_string(static_cast<int>(language)) +
                   " has no texts in the app; the language stays " + std::string(texts::LanguageName(language_)));
        return false;
    }
    language_ = language;
    SetFont();
    Prefs::Global().SetString(PP_language, std::string(texts::LanguageName(language)));
    Prefs::Global().Save();
    return true;
}

void GameManager::DebugPrint(std::string_view text) {
    if (!activateDebugTexts) return;
    engine::Label* label = debugText_.get();
    // The page is cleared only when a line arrives that no longer fits, so a full page stays
    // readable until then. Lines are counted even when there is no label.
    if (debugLines_ == kDebugLinesPerPage) {
        if (label) label->setText("");
        debugLines_ = 0;
    }
    if (label) label->setText(label->text() + std::string(text) + "\n");
    ++debugLines_;
}

float GameManager::GetFloat(std::string_view value, double defaultValue) {
    // Only the view is trimmed; value stays whole for the error message. " +1.5\r\n" shrinks to
    // "1.5" and gives 1.5.
    std::string_view s = value;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float out = 0;
    // from_chars ignores the locale: the dot is the only decimal separator.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // The whole text has to be used up: "1,5" stops at the comma and gives the default. 1e99 is
    // out of range for a float, and "inf" or "nan" parse but fail the isfinite test.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(out)) {
        Log::error("GetFloat: '" + std::string(value) + "' is not a decimal number with a dot; using " +
                   std::to_string(defaultValue));
        return static_cast<float>(defaultValue);
    }
    return out;
}

// --- per frame ---

void GameManager::Update() {
    if (modoDailyChallengue) DailyTotalTimer();
    // A change asked for while the fade was finishing its previous one runs once it is off.
    if (!queuedScene_.empty()) {
        GameObject* fade = ChangeSceneFade.get();
        if (!fade || !fade->activeSelf()) {
            std::string next;
            // The swap empties the queue before the fade starts, so the request runs once and not
            // again in the next frame.
            next.swap(queuedScene_);
            StartFade(next);
        }
    }
}

void GameManager::DailyTotalTimer() { dailyTotaltime += engine::Time::deltaTime(); }

void GameManager::AfterSceneLoad(const std::string& scene) {
    // The older settings panel belongs to its scene: once it is gone, nothing could close it, and
    // the rate and more-games buttons would stay dead for the rest of the run.
    if (inSettings_ && !Settings.get()) inSettings_ = false;
    // Reloading the scene that asked to stay awake keeps the screen on; loading a different one
    // gives sleep back and forgets the request.
    if (!keepAwakeScene_.empty() && scene != keepAwakeScene_) {
        engine::Application::sleepTimeoutNeverSleep(false);
        keepAwakeScene_.clear();
    }
}

// --- scene changes ---

void GameManager::CambiarEscena(const std::string& sEscena) {
    // Leaving for the menu leaves the daily run: later games must not count as part of it.
    if (sEscena == "MainMenu" && modoDailyChallengue) {
        modoDailyChallengue = false;
        engine::Log::info("Daily run left for the menu; daily mode ends");
    }
    GameObject* fade = ChangeSceneFade.get();
    auto* relay = fade ? fade->GetComponent<AnimationFunctions>() : nullptr;
    // A fade that is off is started below, and one that is running but has not loaded yet just
    // gets its target overwritten: asking for A and then B before the load opens only B. After the
    // load the request has to wait, and the queue holds one name, so the latest wins.
    if (fade && fade->activeSelf() && relay && relay->sceneLoadIssued()) {
        // This run of the fade has already loaded its scene; the new target would be lost.
        queuedScene_ = sEscena;
        return;
    }
    // An older waiting request would otherwise run after this newer one and take the user
    // somewhere else.
    queuedScene_.clear();
    StartFade(sEscena);
}

void GameManager::StartFade(const std::string& scene) {
    GameObject* fade = ChangeSceneFade.get();
    auto* relay = fade ? fade->GetComponent<AnimationFunctions>() : nullptr;
    if (!relay) {
        Log::error("Hub: no scene-change fade; loading '" + scene + "' directly");
        // Without the fade there is no GoToScene event, so its two steps are done here in the same
        // order.
        HubServices::Get().destroyBanner();
        engine::Engine::Get().LoadScene(scene);
        return;
    }
    // Written before the object is switched on, because the animation's GoToScene event reads it.
    relay->sceneToGo = scene;
    fade->SetActive(true);
}

// --- ads ---

bool GameManager::CanShowAds() {
    // More than a query: a call books the time since the previous one and moves the start forward,
    // so no second is counted twice. With 120 s left, a call after 50 s leaves 70 and returns
    // false; one 80 s later would give -10, is held at -1 and returns true.
    const float now = engine::Time::time();
    const float elapsed = now - _timeToShowAdsStart;
    _timeToShowAdsStart = now;
    const float before = _timeLeftToShowAds;
    _timeLeftToShowAds = std::max(_timeLeftToShowAds - elapsed, -1.f);
    Prefs& p = Prefs::Global();
    // Once ads are allowed the value stays -1: nothing to write again.
    if (!(before == -1.f && _timeLeftToShowAds == -1.f && p.GetFloat(PP_TIME_LEFT_TO_SHOW_ADS, 0) == -1.f)) {
        // Storing the remainder lets the next run go on counting from here instead of starting
        // over.
        p.SetFloat(PP_TIME_LEFT_TO_SHOW_ADS, _timeLeftToShowAds);
        p.Save();
    }
    return _timeLeftToShowAds <= 0;
}

void GameManager::MostrarBanner(bool mostrar) {
    // Hiding does not depend on the ad clock; showing is silently skipped until the clock has run
    // out.
    if (!mostrar) {
        HubServices::Get().hideBanner();
        return;
    }
    if (CanShowAds()) HubServices::Get().showBanner(false);
}

void GameManager::MostrarIntersticial() {
    if (CanShowAds()) HubServices::Get().showInterstitial();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // The call also books and stores the time played up to this pause, so it is needed even though
    // only its answer is used here.
    if (!CanShowAds()) HubServices::Get().setAppPausedInternally();
    Prefs::Global().Save();
}

void GameManager::OnDestroy() {
    // A copy discarded in Awake ends up here too; it must neither touch the ad clock nor clear the
    // live hub's Instance.
    if (Instance != this) return;
    // The use of this run up to its end counts towards the ad clock.
    CanShowAds();
    Prefs::Global().Save();
    Instance = nullptr;
}

// --- rate prompt, links, cross-promotion ---

void GameManager::PlayButtonSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(buttonClip_, 1);
}

void GameManager::OpenRateWindow() {
    if (GameObject* w = RateWindow.get())
        w->SetActive(true);
    else
        Log::warning("Hub: no rate window to open");
    Prefs::Global().Save();
}

void GameManager::PressYesRateWindow() {
    // Saved now: the user is about to leave for the store and may never come back to this run.
    Prefs::Global().SetInt(PP_RateShown, 1);
    Prefs::Global().Save();
    PlayButtonSound();
    // The window is closed before the store is called, so it is not still open when the user
    // returns. PressRateButton may still do nothing if the settings are open.
    PressCloseRateWindow();
    PressRateButton();
}

void GameManager::PressDontAskRateWindow() {
    // Sets the same mark as the yes button, so later runs do not schedule the window again.
    Prefs::Global().SetInt(PP_RateShown, 1);
    Prefs::Global().Save();
    PlayButtonSound();
    PressCloseRateWindow();
}

void GameManager::PressCloseRateWindow() {
    PlayButtonSound();
    if (GameObject* w = RateWindow.get()) w->SetActive(false);
}

void GameManager::PressRateButton() {
    if (inSettings_) return;
    HubServices::Get().setAppPausedInternally();
    HubServices::Get().rate();
}

void GameManager::PressMoreGamesButton() {
    if (inSettings_) return;
    OpenOutsideLink(moreGamesAndroid, "developer page");
}

void GameManager::OpenFacebookLink() { OpenOutsideLink(facebookLink, "first social page"); }

void GameManager::OpenInstagramLink() { OpenOutsideLink(instagramLink, "second social page"); }

void GameManager::OpenOutsideLink(const std::string& url, const char* what) {
    // An empty or refused address ends here, before the pause mark is set. The log names the link
    // by what and leaves the address out.
    if (url.empty() || !engine::Application::IsAllowedURL(url)) {
        Log::error(std::string("Hub: the ") + what + " address is missing or not allowed; nothing opened");
        return;
    }
    HubServices::Get().setAppPausedInternally();
    engine::Application::OpenURL(url);
}

void GameManager::PressCrossWindow() {
    PlayButtonSound();
    const int count = static_cast<int>(cressPromoButtons_.size());
    // The field is one ahead of the entry meant, and 0 wraps to the last: with 4 entries, 1 gives
    // entry 0 and 0 gives entry 3. With no entries i stays -1, and with 4 entries a field of 9
    // gives 8; both are logged and open nothing.
    int i = bigCrossAdIndex_ - 1;
    if (i < 0) i = count - 1;
    if (i < 0 || i >= count)
        Log::error("Hub: no cross-promotion entry " + std::to_string(i) + " among " + std::to_string(count) +
                   "; nothing opened");
    else
        engine::Application::OpenURL(cressPromoButtons_[i].URL_android);
    // The window closes whether or not an entry was found, so a bad index cannot leave it stuck
    // open.
    PressCloseCrossWindow();
}

void GameManager::PressCloseCrossWindow() {
    PlayButtonSound();
    if (GameObject* w = CrossWindow.get()) w->SetActive(false);
}

void GameManager::ClickDailyChallenge() { daily::ClickDailyChallenge(*this); }
void GameManager::DailyChallengeJuegoSig() { daily::DailyChallengeJuegoSig(*this); }

bool GameManager::HandleMessage(std::string_view name, const engine::MessageArg&) {
    // Names are compared exactly, including case, and an unknown one returns false without side
    // effects. Awake passes the string "OpenRateWindow" to Invoke, so change the two together.
    if (name == "OpenRateWindow") OpenRateWindow();
    else if (name == "PressYesRateWindow") PressYesRateWindow();
    else if (name == "PressDontAskRateWindow") PressDontAskRateWindow();
    else if (name == "PressCloseRateWindow") PressCloseRateWindow();
    else if (name == "PressRateButton") PressRateButton();
    else if (name == "PressMoreGamesButton") PressMoreGamesButton();
    else if (name == "OpenFacebookLink") OpenFacebookLink();
    else if (name == "OpenInstagramLink") OpenInstagramLink();
    else if (name == "PressCrossWindow") PressCrossWindow();
    else if (name == "PressCloseCrossWindow") PressCloseCrossWindow();
    else if (name == "PressHomeButton") PressHomeButton();
    else if (name == "DailyTotalTimer") DailyTotalTimer();
    else if (name == "PressSettingsButton") PressSettingsButton();
    else if (name == "OpenSettings") OpenSettings();
    else if (name == "CloseSettings") CloseSettings();
    else if (name == "PopulateGames") PopulateGames();
    else if (name == "ClearGamesContainer") ClearGamesContainer();
    else if (name == "KeepButtonsOutOfScreen") KeepButtonsOutOfScreen();
    else if (name == "ClickDailyChallenge") ClickDailyChallenge();
    else if (name == "DailyChallengeJuegoSig") DailyChallengeJuegoSig();
    else return false;
    return true;
}

}  // namespace mentis
