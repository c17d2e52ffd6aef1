#pragma once
// Shared fixture of the service tests: a fresh engine, captured log lines, a private data folder
// for the event logs and test settings in force.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "services/config/AppSettings.h"
#include "services/sdk/AnalyticsService.h"
#include "services/sdk/AttributionService.h"
#include "services/sdk/RemoteConfigService.h"

namespace servicetest {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetForTests();
        previousRoot = engine::Resources::root();
        engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
        dataDir = std::filesystem::temp_directory_path() /
                  ("mentis-services-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        previousSink = engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(logMutex);
            logs.push_back({level, std::string(text)});
        });
        mentis::AppSettings::Set(mentis::AppSettings{});
        sdk::RemoteConfigService::ResetForTests();
    }
    void TearDown() override {
        // The services' workers are joined before what they read (root, settings) is put back.
        engine::Application::resetForTests();
        // No later test writes into this test's folder.
        sdk::AnalyticsService::SetLogFile({});
        sdk::AttributionService::SetLogFile({});
        sdk::RemoteConfigService::ResetForTests();
        engine::Log::setSink(previousSink);
        engine::Resources::SetRoot(previousRoot);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::vector<LogLine> logLines() {
        std::lock_guard lock(logMutex);
        return logs;
    }
    // Lines of at least `level` that contain `part`.
    int countLogs(const std::string& part, engine::LogLevel level = engine::LogLevel::Info) {
        int n = 0;
        for (auto& l : logLines())
            if (l.level >= level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    void clearLogs() {
        std::lock_guard lock(logMutex);
        logs.clear();
    }

    // Ticks until `cond` holds or `limit` of wall time passes.
    template <class Cond>
    bool tickUntil(Cond cond, float dt = 0.016f, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!cond()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Tick(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    engine::Engine engine;
    std::filesystem::path dataDir;

private:
    std::mutex logMutex;
    std::vector<LogLine> logs;
    engine::Log::Sink previousSink;
    std::filesystem::path previousRoot;
};

}  // namespace servicetest
