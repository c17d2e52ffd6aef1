#pragma once
// Launches of the app's menu scenes with the outside services, over one data folder.
#include <chrono>
#include <thread>

#include "core/AudioManager.h"
#include "core/SetText.h"
#include "core/menu/MenuScenes.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/AppSettings.h"
#include "services/sdk/AnalyticsService.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {

struct LoggedEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    bool operator==(const LoggedEvent&) const = default;
};

class MenuLaunches : public HubLaunches {
protected:
    void SetUp() override {
        HubLaunches::SetUp();
        engine::Application::setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        AppSettings::Set(AppSettings::Parse(R"({"links": {
            "developerPage": "https://store.example/dev/mentis",
            "facebook": "https://social.example/mentis",
            "instagram": "https://pictures.example/mentis"}})",
                                            "test settings"));
    }
    void TearDown() override {
        HubLaunches::TearDown();
        sdk::AnalyticsService::SetLogFile({});
        AppSettings::Reload();
    }

    // A new launch that opens `scene` from the app's menu scenes (a marker stands in for the daily
    // scene). `beforeStart` runs once the scene is built, before its first frame.
    void Open(const std::string& scene, const std::function<void(GameManager&)>& beforeStart = {}) {
        // These launches are of an install that went through the guided first-launch test.
        Stored([](engine::Prefs& p) {
            if (!p.HasKey("CustomExperience_CurrentState")) p.SetString("CustomExperience_CurrentState", "Finished");
        });
        StartEngine();
        engine::Engine& e = harness->engine();
        e.RegisterScene("DailyChallenge", [] { engine::GameObject::Create("DailyChallengeMarker"); });
        RegisterMenuScenes(e);
        ASSERT_TRUE(e.LoadSceneNow(scene));
        ASSERT_NE(GameManager::Instance, nullptr);
        if (beforeStart) beforeStart(*GameManager::Instance);
        harness->Frame();
    }
    // Frames until analytics has started (it answers from another thread).
    void WaitForAnalytics() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!(FirebaseManager::Instance() && FirebaseManager::Instance()->isFirebaseReady())) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "analytics never became ready";
            harness->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static std::vector<LoggedEvent> Events() {
        std::vector<LoggedEvent> out;
        for (const auto& line : FirebaseManager::ReadEventLog()) {
            LoggedEvent e{line["event"].get<std::string>(), {}};
            for (const auto& [k, v] : line["params"].items()) e.params.emplace_back(k, v.get<std::string>());
            out.push_back(std::move(e));
        }
        return out;
    }
    const std::string& scene() { return harness->engine().activeScene(); }
    // Lets a fade run to its end.
    void AfterFade() { harness->Seconds(kFadeLength + 0.1f); }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* o = harness->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string CodeOf(const std::string& path) {
        auto* coded = Get<SetText>(path);
        return coded ? coded->textCode : "";
    }
    int ButtonSounds() const { return AudioManager::Instance ? static_cast<int>(AudioManager::Instance->fxSources_.size()) : 0; }

    std::vector<std::string> opened;
};

}  // namespace mentis::test
