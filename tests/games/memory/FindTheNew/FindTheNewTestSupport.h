#pragma once
// FindTheNew played headless: the real scene (the shipped table, or a test's own), taps on the
// cards by path, the new and old pictures read from the controller, and the sounds it plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/HubObject.h"
#include "core/HubServices.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/Harness.h"
#include "games/memory/FindTheNew/FN_Card.h"
#include "games/memory/FindTheNew/FN_GameManager.h"
#include "games/memory/FindTheNew/FindTheNewScene.h"
#include "tests/core/HubTestSupport.h"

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

class FindTheNewTest : public ::testing::Test {
protected:
    static constexpr const char* kScene = "FindTheNew";
    static constexpr const char* kGrid = "Canvas/Game/Board/CanvasGamePanel/Panel/Content/";
    static constexpr const char* kEnd = "Canvas/Game/EndPanel/Panel/";
    // The overlay between the memorise phase and the play grid, with a little to spare.
    static constexpr float kOverlay = 0.9f;

    void SetUp() override { Start(engine::testing::HarnessOptions::Logic()); }
    // A fresh engine with these options (a drawn screen of a given size, say).
    void Start(engine::testing::HarnessOptions options) {
        harness.reset();
        engine::Application::resetForTests();
        engine::Time::reset();
        services.Install();
        FN_TestGameManager::NextTable().reset();
        harness = std::make_unique<engine::testing::Harness>(options);
        engine::Engine& e = harness->engine();
        e.RegisterScene(kScene, [] {
            BuildHubObject({.withServices = false});
            auto* ctl = engine::GameObject::Create("FN_GameManager")->AddComponent<FN_TestGameManager>();
            games::BuildFindTheNewScene(*ctl, {.withHub = false});
        });
        RegisterMarkerScenes(e);
        engine::Prefs::Global().SetFloat(GameManager::PP_TIME_LEFT_TO_SHOW_ADS, -1);
    }
    void TearDown() override {
        harness.reset();
        HubServices::Reset();
        FN_TestGameManager::NextTable().reset();
        engine::Application::resetForTests();
        engine::Time::reset();
    }

    // The app and the game past their first runs (the app's first run clears the game's flag),
    // the rate window answered and the sound on.
    static void PastFirstRuns() {
        engine::Prefs::Global().SetInt("Launched", 1);
        engine::Prefs::Global().SetInt("RateShown", 1);
        engine::Prefs::Global().SetInt("SoundAndMusic", 1);
        engine::Prefs::Global().SetInt("FN_launched", 1);
    }
    // Loads the game (past its first run unless asked) and runs its first frame.
    games::FN_GameManager* Open(bool firstRun = false) {
        if (!firstRun) PastFirstRuns();
        harness->engine().LoadSceneNow(kScene);
        harness->Frame();
        // Sounds stay listed for the test to read.
        if (AudioManager::Instance) AudioManager::Instance->setEnabled(false);
        return game();
    }
    games::FN_GameManager* game() { return games::FN_GameManager::Get(); }
    GameManager& hub() { return *GameManager::Instance; }

    void Settle(float seconds = 0.7f) { harness->Seconds(seconds); }
    bool Tap(const std::string& path) { return harness->TapObject(path); }
    bool TapLevel(const std::string& code) { return Tap("Canvas/LevelSelector/Scroll/Content/Level_" + code + "_Button"); }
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

    bool Active(const std::string& path) { return harness->Active(path); }
    std::string Label(const std::string& path) { return harness->LabelText(path); }
    std::string Stored(const std::string& key) { return engine::Prefs::Global().GetString(key, "absent"); }
    std::string Scene() { return harness->engine().activeScene(); }
    void KeepOnlyNewCalls() { services.calls.clear(); }
    static std::string Text(const char* code) { return games::GameController::GetText(code); }

    std::unique_ptr<engine::testing::Harness> harness;
    ServiceLog services;

private:
    std::size_t soundsSeen_ = 0;
};

}  // namespace mentis::test
