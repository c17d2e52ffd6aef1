#pragma once
// A tiny game on the shared template, driven headless: its board is empty, its score is what the
// test says, and its options and level table come from the test before the scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/Prefs.h"
#include "games/common/GameController.h"
#include "games/common/GameHelpers.h"
#include "games/common/TemplateScene.h"
#include "tests/games/common/GameSceneFixture.h"

namespace mentis::test {

namespace tg {
// The test game's play states.
enum Phase : int { ShowTime = 0, Playing = 1, Starting = 2, TutorialOpened = 3, Countdown = 4 };
inline constexpr const char* kScene = "TemplateTestGame";
}  // namespace tg

// What the next load of the test game's scene uses.
struct TestGameConfig {
    games::TemplateOptions options = DefaultOptions();
    games::GameCategory category = games::GameCategory::Memory;
    std::string table = "code\n1\n2\n3\n";
    // Seconds of the memorise phase of the own opening.
    float showSeconds = 2;
    // The guided test's level (a list index).
    int guidedLevel = 0;
    // The game sets its level up in its own InitGame, without the template's.
    bool ownInitGame = false;

    static games::TemplateOptions DefaultOptions() {
        games::TemplateOptions o;
        o.phases = {.playing = tg::Playing, .tutorialOpened = tg::TutorialOpened, .countdown = tg::Countdown,
                    .showTime = tg::ShowTime};
        return o;
    }
    static TestGameConfig& Next() {
        static TestGameConfig config;
        return config;
    }
};

class TG_GameManager : public games::GameControllerOf<TG_GameManager> {
public:
    TG_GameManager() {
        const TestGameConfig& c = TestGameConfig::Next();
        identity_ = {.scene = tg::kScene, .prefix = "TG", .category = c.category};
        options_ = c.options;
        table_ = c.table;
        showSeconds_ = c.showSeconds;
        _customExperienceLevel = c.guidedLevel;
        ownInitGame_ = c.ownInitGame;
    }

    // The score the level ends with.
    int scoreToGive = 0;
    int boardsBuilt = 0;
    int ownOpenings = 0;
    int frames = 0;
    int guidedSetups = 0;
    int lateEnds = 0;
    int panelsGenerated = 0;
    std::vector<games::XX_Action> beforeChanges;
    int boardsAtLastChangeHook = -1;
    // When set, the score is a real number and the daily run records it rounded.
    double realScore = -1;
    std::vector<games::XX_Action> changes;

    // Steps a test drives by hand.
    using GameController::BeginShowTime;
    using GameController::InitGame;
    using GameController::NextBoardAfterPause;
    using GameController::RestartWithoutRateCheck;
    using GameController::WriteDailyResultNow;
    // Play stops as a board animation would stop it.
    void Pause() {
        inGameStatus_ = tg::Starting;
        PausePlayClock();
    }
    void GenerateGamePanel() override { ++panelsGenerated; }

    // "EndLater", asked for by Invoke, ends the level it finds.
    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override {
        if (name != "EndLater") return GameControllerOf::HandleMessage(name, arg);
        ++lateEnds;
        FinishLevel();
        return true;
    }

protected:
    void InitGame() override {
        if (!ownInitGame_) return GameController::InitGame();
        BuildBoard();
        StartPlaying();
    }
    std::optional<std::string> LevelTableText() override {
        if (table_.empty()) return std::nullopt;
        return table_;
    }
    void BuildBoard() override { ++boardsBuilt; }
    // A memorise phase, then play: the routine is what a screen change must stop.
    void BeginOwnOpening() override {
        ++ownOpenings;
        isGameRunning = true;
        inGameStatus_ = tg::Starting;
        StartRoutine(Opening());
    }
    int ComputeScore() override { return scoreToGive; }
    void OnGameFrame() override { ++frames; }
    void OnLayerChanged(games::XX_Action action) override { changes.push_back(action); }
    void OnGuidedTestSetup() override { ++guidedSetups; }
    void BeforeLevelChange(games::XX_Action action) override {
        beforeChanges.push_back(action);
        boardsAtLastChangeHook = boardsBuilt;
    }
    int DailyResult() const override {
        return realScore >= 0 ? games::RoundHalfToEven(realScore) : GameControllerOf::DailyResult();
    }

private:
    engine::Routine Opening() {
        BeginShowTime(tg::ShowTime, showSeconds_);
        co_await engine::wait(showSeconds_);
        if (activeLayer_ != games::XX_Layer::Game) co_return;
        games::SetActive(showTime_, false);
        StartPlaying();
    }
    std::string table_;
    float showSeconds_ = 2;
    bool ownInitGame_ = false;
};

// The test game's scene on the shared game fixture, its options and table set before each load.
class TemplateGameTest : public GameSceneFixture<> {
protected:
    TemplateGameTest()
        : GameSceneFixture(tg::kScene, [] {
              auto* ctl = engine::GameObject::Create("TG_GameManager")->AddComponent<TG_GameManager>();
              games::BuildTemplateScene(*ctl, {.withHub = false});
          }) {}
    void SetUp() override {
        TestGameConfig::Next() = TestGameConfig{};
        GameSceneFixture::SetUp();
    }

    // Loads the test game (first run over: no tutorial) and runs its first frame.
    TG_GameManager* Open(bool firstRun = false) {
        if (!firstRun) engine::Prefs::Global().SetInt("TG_launched", 1);
        LoadGameScene();
        return TG_GameManager::Get();
    }
    TG_GameManager* game() { return TG_GameManager::Get(); }

    // Opens a level from the selector and waits out the fade and the opening.
    void PlayLevel(const std::string& code) {
        ASSERT_TRUE(TapLevel(code));
        Settle();
    }
    // Ends the current level with a score.
    void Finish(int score) {
        game()->scoreToGive = score;
        game()->FinishLevel();
        Settle();
    }
};

}  // namespace mentis::test
