#pragma once
// FindTheNew played headless: the real scene (the shipped table, or a test's own), taps on the
// cards by path, the new and old pictures read from the controller, and the sounds it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "games/memory/FindTheNew/FN_Card.h"
#include "games/memory/FindTheNew/FN_GameManager.h"
#include "games/memory/FindTheNew/FindTheNewScene.h"
#include "tests/games/common/GameSceneFixture.h"

namespace mentis::test {

// The controller with the level table a test gives (none: the shipped one).
class FN_TestGameManager : public games::FN_GameManager {
public:
    static std::optional<std::string>& NextTable() {
        static std::optional<std::string> table;
        return table;
    }
    FN_TestGameManager() : table_(NextTable()) {}

protected:
    std::optional<std::string> LevelTableText() override {
        return table_ ? table_ : games::FN_GameManager::LevelTableText();
    }

private:
    std::optional<std::string> table_;
};

class FindTheNewTest : public GameSceneFixture<> {
protected:
    static constexpr const char* kScene = "FindTheNew";
    static constexpr const char* kGrid = "Canvas/Game/Board/CanvasGamePanel/Panel/Content/";
    static constexpr const char* kEnd = "Canvas/Game/EndPanel/Panel/";
    // The overlay between the memorise phase and the play grid, with a little to spare.
    static constexpr float kOverlay = 0.9f;

    FindTheNewTest()
        : GameSceneFixture(kScene, [] {
              auto* ctl = engine::GameObject::Create("FN_GameManager")->AddComponent<FN_TestGameManager>();
              games::BuildFindTheNewScene(*ctl, {.withHub = false});
          }) {}
    void Start(engine::testing::HarnessOptions options) {
        FN_TestGameManager::NextTable().reset();
        GameSceneFixture::Start(options);
    }
    void SetUp() override { Start(engine::testing::HarnessOptions::Logic()); }
    void TearDown() override {
        GameSceneFixture::TearDown();
        FN_TestGameManager::NextTable().reset();
    }

    // The app and the game past their first runs and the sound on.
    static void PastFirstRuns() {
        GameSceneFixture::PastFirstRuns("FN_launched");
        engine::Prefs::Global().SetInt("SoundAndMusic", 1);
    }
    // Loads the game (past its first run unless asked) and runs its first frame.
    games::FN_GameManager* Open(bool firstRun = false) {
        if (!firstRun) PastFirstRuns();
        LoadGameScene();
        // Sounds stay listed for the test to read.
        if (AudioManager::Instance) AudioManager::Instance->setEnabled(false);
        return game();
    }
    games::FN_GameManager* game() { return games::FN_GameManager::Get(); }

    // From the selector to the level's memorise phase.
    void OpenLevel(const std::string& code) {
        ASSERT_TRUE(TapLevel(code));
        Settle();
    }
    // From the opening of a level to its play grid.
    void WaitForPlayGrid() {
        const games::FN_Level* l = game()->level();
        ASSERT_TRUE(l);
        Settle(games::FN_GameManager::kMemoriseDelay + static_cast<float>(l->showTime_) + kOverlay);
        ASSERT_TRUE(game()->canPressCard()) << "the play grid is up";
    }
    void PlayLevel(const std::string& code) {
        OpenLevel(code);
        WaitForPlayGrid();
    }

    std::string CardPath(int i) { return std::string(kGrid) + "Card_" + std::to_string(i); }
    games::FN_Card* Card(int i) {
        engine::GameObject* o = harness->Find(CardPath(i));
        return o ? o->GetComponent<games::FN_Card>() : nullptr;
    }
    // Grid positions of the new (not memorised) and of the old pictures.
    std::vector<int> Cards(bool shown) {
        std::vector<int> out;
        const auto& cards = game()->cardsInGame_;
        for (int i = 0; i < static_cast<int>(cards.size()); ++i)
            if (cards[i] && cards[i]->isShown_ == shown) out.push_back(i);
        return out;
    }
    std::vector<int> NewCards() { return Cards(false); }
    std::vector<int> OldCards() { return Cards(true); }
    bool TapCard(int i) { return Tap(CardPath(i)); }
    // Lets the end clip show the end panel.
    void SettleEnd() { Settle(1.1f); }

    // Names of the sounds played since the last call.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        auto& sources = AudioManager::Instance->fxSources_;
        for (std::size_t i = soundsSeen_; i < sources.size(); ++i)
            if (engine::AudioSource* s = sources[i].get(); s && s->clip()) out.push_back(s->clip()->name());
        soundsSeen_ = sources.size();
        return out;
    }
    int Count(const std::vector<std::string>& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    static std::string Text(const char* code) { return games::GameController::GetText(code); }

private:
    std::size_t soundsSeen_ = 0;
};

}  // namespace mentis::test
