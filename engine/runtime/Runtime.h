#pragma once
// Wires the engine's modules into one engine instance: drawing, UI, animation,
// audio. The app and the test harness both start from here.
#include <filesystem>

#include "engine/core/Math.h"

namespace engine {

class Engine;

class Runtime {
public:
    Runtime(Engine& engine, const std::filesystem::path& dataDir);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void BeginFrame();
    // Presents the frame unless nothing on it changed; returns whether it presented.
    bool EndFrame();
    static Color clearColor;

private:
    Engine& engine_;
    int drawHook_ = 0;
    int particleHook_ = 0;
    int particleDue_ = 0;
    int pauseListener_ = 0;
};

}  // namespace engine
