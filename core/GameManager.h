#pragma once
// The hub object: created with the first scene that holds it and kept across every scene load;
// later copies remove themselves. Games, menus and services find here the current language and its
// fonts, the shared clips, the preference-key names of every game, the category lists, the
// daily-run state, and the operations that change scenes, pace the ads and ask for a rating.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/legacy/LegacyGames.h"
#include "core/texts/LanguageCode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class FontChain;
class GameObject;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis {

// One entry of the cross-promotion window.
struct CrossPromoButton {
    std::string gameNameTextCode_;
    std::shared_ptr<engine::Sprite> buttonImage_;
    std::shared_ptr<engine::Sprite> bigPromoImage_;
    std::string URL_android;
    std::string URL_iOS;
};

class GameManager : public engine::Behaviour<GameManager> {
public:
    // The live hub object, or null before the first one is created.
    static inline GameManager* Instance = nullptr;

    static constexpr const char* PP_TIME_LEFT_TO_SHOW_ADS = "TimeLeftToShowAds";
    // Menu-order seed; -1 means not drawn yet.
    static constexpr const char* PP_GAME_ORDER = "PP_GameOrder";
    static constexpr int kDebugLinesPerPage = 30;

    GameManager();

    texts::LanguageCode language_ = texts::LanguageCode::EN;
    int _minutesUntilShowAds = 5;
    float _timeToShowAdsStart = 0;
    float _timeLeftToShowAds = 0;
    bool activateDebugTexts = false;
    engine::Ref<engine::GameObject> DebugObject;
    engine::Ref<engine::Label> debugText_;
    int debugLines_ = 0;
    std::shared_ptr<engine::AudioClip> buttonClip_;
    std::shared_ptr<engine::AudioClip> bgMusicClip_;
    std::shared_ptr<engine::AudioClip> timeClickClip_;
    std::string moreGamesAndroid;
    std::string facebookLink;
    std::string instagramLink;
    engine::Ref<engine::GameObject> RateWindow;
    engine::Ref<engine::GameObject> CrossWindow;
    bool rateWindowAlreadyShown_ = false;
    bool rateWindowReadyToShow_ = false;
    int minutesToPlayToCrossFirstTime_ = 10;
    bool crossPromoFirstTimeShown = false;

    // --- preference-key names ---
    std::string PP_gameLaunched = "Launched";
    std::string PP_Sessions = "Sessions";
    std::string PP_audioOnOff = "SoundAndMusic";
    std::string PP_language = "Language";
    std::string PP_TimeToRate = "TimeToRate";
    std::string PP_TimeToCross = "TimeToCross";
    std::string PP_RateShown = "RateShown";
    std::string PP_CrossShownOnce = "CrossShownOnce";
    // Per game: the prefix of its level records and the key of its first-run tutorial flag.
    std::string PP_PC_LevelPrefix = "PC_level_";
    std::string PP_PC_Launched = "PC_launched";
    std::string PP_TC_LevelPrefix = "TC_level_";
    std::string PP_TC_Launched = "TC_launched";
    std::string PP_SC_LevelPrefix = "SC_level_";
    std::string PP_SC_Launched = "SC_launched";
    std::string PP_RR_LevelPrefix = "RR_level_";
    std::string PP_RR_Launched = "RR_launched";
    std::string PP_CP_LevelPrefix = "CP_level_";
    std::string PP_CP_Launched = "CP_launched";
    std::string PP_FN_LevelPrefix = "FN_level_";
    std::string PP_FN_Launched = "FN_launched";
    std::string PP_FC_LevelPrefix = "FC_level_";
    std::string PP_FC_Launched = "FC_launched";
    std::string PP_SL_LevelPrefix = "SL_level_";
    std::string PP_SL_Launched = "SL_launched";
    std::string PP_FG_LevelPrefix = "FG_level_";
    std::string PP_FG_Launched = "FG_launched";
    std::string PP_PR_LevelPrefix = "PR_level_";
    std::string PP_PR_Launched = "PR_launched";
    std::string PP_SH_LevelPrefix = "SH_level_";
    std::string PP_SH_Launched = "SH_launched";
    std::string PP_SB_LevelPrefix = "SB_level_";
    std::string PP_SB_Launched = "SB_launched";
    std::string PP_SY_LevelPrefix = "SY_level_";
    std::string PP_SY_Launched = "SY_launched";
    std::string PP_SY_LevelFiveLaunched = "SY_lvl5_launched";
    std::string PP_TT_LevelPrefix = "TT_level_";
    std::string PP_TT_Launched = "TT_launched";
    std::string PP_CF_LevelPrefix = "CF_level_";
    std::string PP_CF_Launched = "CF_launched";
    std::string PP_LR_LevelPrefix = "LR_level_";
    std::string PP_LR_Launched = "LR_launched";
    std::string PP_CL_LevelPrefix = "CL_level_";
    std::string PP_CL_Launched = "CL_launched";
    std::string PP_FR_LevelPrefix = "FR_level_";
    std::string PP_FR_Launched = "FR_launched";
    std::string PP_TP_LevelPrefix = "TP_level_";
    std::string PP_TP_Launched = "TP_launched";
    std::string PP_LB_LevelPrefix = "LB_level_";
    std::string PP_LB_Launched = "LB_launched";
    std::string PP_LR_Level1Launched = "PP_LR_Level1Launched";
    std::string PP_LR_Level4Launched = "PP_LR_Level4Launched";
    std::string PP_LR_Level9Launched = "PP_LR_Level9Launched";
    std::string PP_LR_Level14Launched = "PP_LR_Level14Launched";
    std::string PP_LR_Level20Launched = "PP_LR_Level20Launched";
    std::string PP_LR_Level25Launched = "PP_LR_Level25Launched";
    std::string PP_MM_LevelPrefix = "MM_level_";
    std::string PP_MM_Launched = "MM_launched";
    std::string PP_SU_LevelPrefix = "SU_level_";
    std::string PP_SU_Launched = "SU_launched";
    std::string PP_FL_LevelPrefix = "FL_level_";
    std::string PP_FL_Launched = "FLlaunched";
    std::string PP_LT_LevelPrefix = "LT_level_";
    std::string PP_LT_Launched = "LT_launched";
    std::string PP_SQ_LevelPrefix = "SQ_level_";
    std::string PP_SQ_Launched = "SQ_launched";
    std::string PP_RH_LevelPrefix = "RH_level_";
    std::string PP_RH_Launched = "RH_launched";
    std::string PP_SK_LevelPrefix = "SK_level_";
    std::string PP_SK_Launched = "SK_launched";
    std::string PP_WC_LevelPrefix = "WC_level_";
    std::string PP_WC_Launched = "WC_launched";
    std::string PP_PZ_LevelPrefix = "PZ_level_";
    std::string PP_PZ_Launched = "PZ_launched";
    std::string PP_WS_LevelPrefix = "WS_level_";
    std::string PP_WS_Launched = "WS_launched";
    std::string PP_FI_LevelPrefix = "FI_level_";
    std::string PP_FI_Launched = "FI_launched";
    std::string PP_CS_LevelPrefix = "CS_level_";
    std::string PP_CS_Launched = "CS_launched";
    std::string PP_DF_LevelPrefix = "DF_level_";
    std::string PP_DF_Launched = "DF_launched";
    std::string PP_HO_LevelPrefix = "HO_level_";
    std::string PP_HO_Launched = "HO_launched";

    std::vector<CrossPromoButton> cressPromoButtons_;
    int bigCrossAdIndex_ = 0;
    const engine::FontChain* NormalFont = nullptr;
    const engine::FontChain* RussianFont = nullptr;
    const engine::FontChain* currentFont_ = nullptr;
    const engine::FontChain* NormalPROFont = nullptr;
    const engine::FontChain* RussianPROFont = nullptr;
    const engine::FontChain* currentProFont_ = nullptr;
    // --- legacy game grid ---
    engine::Ref<engine::GameObject> gamesContainer_;
    engine::Ref<engine::GameObject> gameButtonTemplate_;        // carries GameButtonScript
    engine::Ref<engine::GameObject> crossPromoButtonTemplate_;
    std::vector<MemoryGames> games_;
    bool randomOrder = false;
    // The scene-change fade; it carries AnimationFunctions.
    engine::Ref<engine::GameObject> ChangeSceneFade;
    engine::Ref<engine::GameObject> Settings;
    bool inSettings_ = false;

    // --- daily run ---
    bool modoDailyChallengue = false;
    float dailyTotaltime = 0;
    int dailyChallengueGameIndex = 0;
    int dailyChallengueNivel = 0;
    std::vector<std::string> juegosDailyChallengue;
    std::vector<int> juegosDailyResultados = std::vector<int>(5, -1);
    std::vector<std::string> lNombreJuegos;
    std::vector<std::shared_ptr<engine::Sprite>> lSpriteJuegos;

    bool unlockAllLevels = false;
    std::shared_ptr<engine::AudioClip> EndWinClip_;
    std::shared_ptr<engine::AudioClip> EndLoseClip_;
    std::shared_ptr<engine::AudioClip> OKClip_;
    std::shared_ptr<engine::AudioClip> failClip_;
    engine::Ref<engine::GameObject> goFade;

    // --- category lists of game scene names ---
    std::vector<std::string> lNombreMemoria;
    std::vector<std::string> lNombresRazonamiento;
    std::vector<std::string> lNombresAtencion;
    std::vector<std::string> lNombresVisuoespacial;
    std::vector<std::string> lNombresCoordinacion;

    // --- start-up and settings ---
    void IniciarListaJuegos();
    void SetLinks();
    void SetFont();
    const engine::FontChain* GetFont() const { return currentFont_; }
    const engine::FontChain* GetProFont() const { return currentProFont_; }
    // Switches the interface language, stores and saves it. ID and CN (and any value outside the
    // codes) are refused: the app has no texts for them. Returns whether it switched.
    bool SetLanguage(texts::LanguageCode language);
    void DebugPrint(std::string_view text);
    void DailyTotalTimer();
    // The daily run (core/daily): start it from the daily scene, load the run's next game.
    void ClickDailyChallenge();
    void DailyChallengeJuegoSig();
    // A decimal number with a dot as separator, whatever the locale. Text that is not such a
    // number (a comma separator included) is reported and gives defaultValue.
    static float GetFloat(std::string_view value, double defaultValue = 0);
    // Hooks the games call; nothing to do here.
    void SetFadesCameras() {}
    void ActualizarJuegosJugadosFirebaseProperty() {}

    // --- scene changes ---
    void CambiarEscena(const std::string& sEscena);
    void PressHomeButton() { CambiarEscena("MainMenu"); }
    // A change asked for after the fade has loaded its scene, waiting for the fade to end.
    const std::string& queuedScene() const { return queuedScene_; }

    // --- ads ---
    bool CanShowAds();
    void MostrarBanner(bool mostrar);
    void ShowInterstitial() { MostrarIntersticial(); }
    void MostrarIntersticial();

    // --- rate prompt, links and cross-promotion ---
    void OpenRateWindow();
    void PressYesRateWindow();
    void PressDontAskRateWindow();
    void PressCloseRateWindow();
    void PressRateButton();
    void PressMoreGamesButton();
    void OpenFacebookLink();
    void OpenInstagramLink();
    void PressCrossWindow();
    void PressCloseCrossWindow();

    // --- older settings panel ---
    void PressSettingsButton();
    void OpenSettings();
    void CloseSettings();

    // --- legacy game grid ---
    void PressGameButton(MemoryGames game, const std::string& crossPromoURL);
    void OpenGame(MemoryGames game);
    void PopulateGames();
    void ClearGamesContainer();
    void KeepButtonsOutOfScreen();

    // Delayed calls and scene-wired buttons arrive by name.
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void FirstRunReset();
    void LoadStoredSettings();
    void PlayButtonSound();
    void StartFade(const std::string& scene);
    // Tells the ad layer first, then hands the address to the platform. An empty or refused
    // address leaves the app where it is and tells nobody.
    void OpenOutsideLink(const std::string& url, const char* what);

    std::string queuedScene_;
    // A scene load takes the scene's own panels away, and ends a game the grid kept awake.
    void AfterSceneLoad(const std::string& scene);
    // The game the grid opened with the screen kept awake; empty when none.
    std::string keepAwakeScene_;
};

}  // namespace mentis
