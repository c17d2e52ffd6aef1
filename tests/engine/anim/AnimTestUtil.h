#pragma once
// Shared fixture of the animation tests: an engine with a roomy frame delta, captured
// warnings, and a component that records the messages it receives.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::test {

struct Received {
    std::string name;
    float clipTime;
    std::string text;
};

// Records messages; an optional action per message name runs after recording.
class Receiver : public Behaviour<Receiver> {
public:
    std::vector<Received>* log = nullptr;
    std::function<float()> clock;  // what to stamp on each message
    std::map<std::string, std::function<void()>> actions;
    bool HandleMessage(std::string_view name, const MessageArg& arg) override {
        if (log) log->push_back({std::string(name), clock ? clock() : 0.f, arg.text});
        auto it = actions.find(std::string(name));
        if (it != actions.end()) it->second();
        return true;
    }
};

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::state().maximumDeltaTime = 10;  // lets a test take one big step
        oldSink_ = Log::setSink([this](LogLevel level, std::string_view m) {
            if (level != LogLevel::Info) warnings.emplace_back(m);
        });
    }
    void TearDown() override { Log::setSink(oldSink_); }
    void tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& r : received) out.push_back(r.name);
        return out;
    }
    int warningsMentioning(const std::string& s) const {
        int n = 0;
        for (auto& w : warnings) n += w.find(s) != std::string::npos;
        return n;
    }

    Engine engine;
    std::vector<std::string> warnings;
    std::vector<Received> received;

private:
    Log::Sink oldSink_;
};

}  // namespace engine::test
