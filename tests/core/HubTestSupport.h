#pragma once
// Launches of the app against one data folder, so that what a run saved is what the next run reads.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/GameManager.h"
#include "core/HubObject.h"
#include "core/HubServices.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/Harness.h"
#include "games/GameList.h"

namespace mentis::test {

namespace fs = std::filesystem;

// Stand-ins for the scenes a game leaves to: each holds a hub copy and a marker object named
// after the scene ("MainMenuMarker"), so a test can tell where the game went.
inline void RegisterMarkerScenes(engine::Engine& e,
                                 std::initializer_list<const char*> names = {"MainMenu", "DailyChallenge",
                                                                             "NextDailyGame"}) {
    for (std::string name : names)
        e.RegisterScene(name, [name] {
            BuildHubObject({.withServices = false});
            engine::GameObject::Create(name + "Marker");
        });
}

// Every call the hub makes into the ad layer and the review, in order.
struct ServiceLog {
    std::vector<std::string> calls;
    int count(const std::string& name) const {
        int n = 0;
        for (auto& c : calls) n += c == name;
        return n;
    }
    void Install() {
        HubServices s;
        s.showBanner = [this](bool collapsible) { calls.push_back(collapsible ? "showBanner(collapsible)" : "showBanner"); };
        s.hideBanner = [this] { calls.push_back("hideBanner"); };
        s.destroyBanner = [this] { calls.push_back("destroyBanner"); };
        s.showInterstitial = [this] { calls.push_back("showInterstitial"); };
        s.setAppPausedInternally = [this] { calls.push_back("setAppPausedInternally"); };
        s.rate = [this] { calls.push_back("rate"); };
        HubServices::Set(std::move(s));
    }
};

class HubLaunches : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("mentis-hub-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Application::resetForTests();
        services.Install();
        games::InstallCatalog();  // as the app does at start-up
    }
    void TearDown() override {
        harness.reset();
        HubServices::Reset();
        engine::Application::resetForTests();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Ends the running launch (if any) as a quit would, and starts a new one whose scene holds a
    // plain hub object. `configure` sets scene values before the hub is created.
    GameManager* Launch(const std::function<void(GameManager&)>& configure = {}) {
        StartEngine();
        engine::Engine& e = harness->engine();
        e.BeginConstruction();
        auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        if (configure) configure(*gm);
        e.EndConstruction();
        return GameManager::Instance;
    }
    // A new engine over the same data folder, with nothing in it yet.
    void StartEngine() {
        harness.reset();
        harness = std::make_unique<engine::testing::Harness>(
            engine::testing::HarnessOptions{.draw = draw,
                                            .width = width,
                                            .height = height,
                                            .epochSeconds = epoch,
                                            .dataDir = dir_,
                                            .resourceRoot = resourceRoot});
    }
    void Quit() { harness.reset(); }

    // Starts a launch on a scene. "MainMenu" and "TapColors" hold a hub object (without the outside
    // services) and a marker object named after the scene; "DailyChallenge" only its marker.
    // Scene loads and unloads are written to the service log, so their order against the ad calls shows.
    void LaunchScene(const std::string& first, const std::function<void(engine::Engine&)>& extraScenes = {}) {
        StartEngine();
        engine::Engine& e = harness->engine();
        for (std::string name : {"MainMenu", "TapColors", "DailyChallenge"})
            e.RegisterScene(name, [name] {
                if (name != "DailyChallenge") BuildHubObject({.withServices = false});
                engine::GameObject::Create(name + "Marker");
            });
        if (extraScenes) extraScenes(e);
        e.sceneUnloading.Subscribe([this](const std::string& n) { services.calls.push_back("unload:" + n); });
        e.sceneLoaded.Subscribe([this](const std::string& n) { services.calls.push_back("load:" + n); });
        e.LoadSceneNow(first);
        services.calls.clear();
    }

    // What a fresh reader of the data folder sees: only what was saved.
    engine::Prefs OnDisk() const { return engine::Prefs(dir_ / "prefs.json"); }
    // Writes entries as an earlier version of the install would have left them.
    void Stored(const std::function<void(engine::Prefs&)>& fill) const {
        engine::Prefs p(dir_ / "prefs.json");
        fill(p);
        p.Save();
    }

    fs::path dir_;
    double epoch = 1798783200;  // the wall clock of the next launch
    fs::path resourceRoot;      // empty: the build's resources
    bool draw = false;          // a headless renderer of width x height, for layout and screenshots
    int width = 540, height = 960;
    std::unique_ptr<engine::testing::Harness> harness;
    ServiceLog services;
};

}  // namespace mentis::test
