#pragma once
// What every game's scene tests share: a fresh engine (logic only, or drawn at a size) with the
// game's scene behind a hub copy without services, marker scenes for the menu and the daily run,
// the hub's outside calls recorded, ads allowed from the start, and the taps, waits and reads of
// the selector and the end screen. A game's fixture names its scene and builder and adds only what
// its board needs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/GameManager.h"
#include "core/HubObject.h"
#include "core/HubServices.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/Harness.h"
#include "games/common/TemplateScene.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {

template <class Base = ::testing::Test>
class GameSceneFixture : public Base {
protected:
    GameSceneFixture(std::string scene, std::function<void()> build)
        : scene_(std::move(scene)), build_(std::move(build)) {}

    void SetUp() override { Start(engine::testing::HarnessOptions::Logic()); }
    void TearDown() override {
        harness.reset();
        HubServices::Reset();
        engine::Application::resetForTests();
        engine::Time::reset();
    }

    // A fresh engine with these options (a drawn screen of a given size, say).
    void Start(engine::testing::HarnessOptions options) {
        harness.reset();
        engine::Application::resetForTests();
        engine::Time::reset();
        services.Install();
        harness = std::make_unique<engine::testing::Harness>(options);
        engine::Engine& e = harness->engine();
        e.RegisterScene(scene_, [build = build_] {
            BuildHubObject({.withServices = false});
            build();
        });
        RegisterMarkerScenes(e);
        // Ads allowed from the start, so every banner and interstitial request shows.
        engine::Prefs::Global().SetFloat(GameManager::PP_TIME_LEFT_TO_SHOW_ADS, -1);
    }

    // The app has run before (its first run resets every game's first-run flag) and its rate
    // window has been answered; the game's first-run tutorial has been seen unless asked.
    static void PastFirstRuns(const std::string& launchedKey, bool gameFirstRun = false) {
        engine::Prefs& p = engine::Prefs::Global();
        p.SetInt("Launched", 1);
        p.SetInt("RateShown", 1);
        if (!gameFirstRun) p.SetInt(launchedKey, 1);
    }
    // Loads the game's scene and runs its first frame.
    void LoadGameScene() {
        harness->engine().LoadSceneNow(scene_);
        harness->Frame();
    }

    GameManager& hub() { return *GameManager::Instance; }
    // Lets a running fade (or any short wait) finish.
    void Settle(float seconds = games::kGameFadeLength + 0.1f) { harness->Seconds(seconds); }
    bool Tap(const std::string& path) { return harness->TapObject(path); }
    bool TapLevel(const std::string& code) { return Tap("Canvas/LevelSelector/Scroll/Content/Level_" + code + "_Button"); }
    bool Active(const std::string& path) { return harness->Active(path); }
    std::string Label(const std::string& path) { return harness->LabelText(path); }
    std::string Stored(const std::string& key) { return engine::Prefs::Global().GetString(key, "absent"); }
    std::string Scene() { return harness->engine().activeScene(); }
    void KeepOnlyNewCalls() { services.calls.clear(); }

    std::unique_ptr<engine::testing::Harness> harness;
    ServiceLog services;

private:
    std::string scene_;
    std::function<void()> build_;
};

}  // namespace mentis::test
