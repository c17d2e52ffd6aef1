#include "bench/ServicesBench.h"

#include "bench/CpuClock.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/ServicesBootstrap.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseManager.h"

namespace bench {
namespace {

// Mean CPU of one frame of an empty scene, in microseconds; the whole process is counted, so the
// layer's worker threads are in it too.
double idleFrameMicros(engine::Engine& engine, int frames) {
    double t0 = cpuNow();
    for (int f = 0; f < frames; ++f) {
        engine.Tick(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return (cpuNow() - t0) / frames * 1e6;
}

}  // namespace

void PrintServiceFigures(const std::filesystem::path& dataDir, int frames) {
    engine::Engine engine;
    engine.RegisterScene("Empty", [] {});
    engine.LoadSceneNow("Empty");
    const double without = idleFrameMicros(engine, frames);

    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    mentis::ServiceObjects services = mentis::ServicesBootstrap::Create(nullptr, dataDir);
    double remoteMs = -1;
    int choiceFrames = -1;
    // Frames of 1/60 s of app time; the start-up polls once a second of it, so the choice comes
    // within a second of app time after the remote values.
    for (int f = 1; f <= 600 && choiceFrames < 0; ++f) {
        engine.Tick(1.f / 60.f);
        if (remoteMs < 0 && services.analytics->isRemoteReady())
            remoteMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (services.ads->StartUpFinished()) choiceFrames = f;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double with = idleFrameMicros(engine, frames);
    std::printf("\nservices: remote values active %.1f ms after the layer was made; ad network chosen at frame %d "
                "(%.2f s of app time)\n",
                remoteMs, choiceFrames, choiceFrames / 60.0);
    std::printf("services: idle frame CPU %.1f us without the layer, %.1f us with it\n", without, with);
    engine::GameObject::Destroy(services.object);
    engine.Tick(1.f / 60.f);
}

}  // namespace bench
