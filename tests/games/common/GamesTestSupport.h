#pragma once
// Shared bits of the game-template tests: captured log lines and a small level record.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "games/common/ProgressRecord.h"

namespace mentis::games::testing {

// Collects warnings and errors while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) lines.emplace_back(m);
        });
    }
    ~LogCapture() { engine::Log::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

// A level row with one int and one decimal field, as a game would declare it.
struct TestLevel {
    std::string code_;
    int cards_ = 0;
    float time_ = 0;
    LevelStatus status_ = LevelStatus::Locked;
    int score_ = 0;
};

}  // namespace mentis::games::testing
