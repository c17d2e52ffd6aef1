// Prints, per scene: time from process start to the first presented frame, CPU time
// per frame for update and for draw at the reference resolution, and peak memory.
#include <sys/resource.h>
#include <time.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "bench/EngineWork.h"
#include "bench/PhysicsBench.h"
#include "bench/WorldInputBench.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "games/GameList.h"
#include "games/common/GameController.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}
double wallSinceProcessStart() {
    // Process start from /proc, in clock ticks since boot; compared with the boot-time clock.
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[2048];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long start = 0;
    int field = 2;
    for (const char* c = p + 1; *c && field < 22; ++c)
        if (*c == ' ' && ++field == 22) std::sscanf(c + 1, "%llu", &start);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return boot.tv_sec + boot.tv_nsec * 1e-9 - static_cast<double>(start) / sysconf(_SC_CLK_TCK);
}
long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Figures {
    double firstFrameMs = 0, loadMs = 0, updateMs = 0, drawMs = 0;
};

Figures measure(Engine& engine, Runtime& runtime, const std::string& scene, int frames, bool first) {
    Figures fig;
    double drawStart = 0, drawTotal = 0;
    int h1 = engine.AddHook(Phase::Draw, [&] { drawStart = cpuNow(); }, -2000);
    int h2 = engine.AddHook(Phase::Draw, [&] { drawTotal += cpuNow() - drawStart; }, 2000);
    auto t0 = std::chrono::steady_clock::now();
    engine.LoadSceneNow(scene);
    fig.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // A game is measured while a level plays: open a middle level and let its fade and opening run.
    if (auto* game = mentis::games::GameController::Instance; game && game->LevelCount() > 0) {
        for (int f = 0; f < 2; ++f) engine.Tick(1.f / 60.f);
        game->OpenLevel(game->levels()[std::min(5, game->LevelCount() - 1)]);
        for (int f = 0; f < 150; ++f) engine.Tick(1.f / 60.f);
    }
    double total = 0;
    for (int f = 0; f < frames; ++f) {
        double t0 = cpuNow();
        runtime.BeginFrame();
        engine.Tick(1.f / 60.f);
        runtime.EndFrame();
        total += cpuNow() - t0;
        if (f == 0 && first) fig.firstFrameMs = wallSinceProcessStart() * 1000.0;
    }
    engine.RemoveHook(h1);
    engine.RemoveHook(h2);
    fig.drawMs = drawTotal / frames * 1000.0;
    fig.updateMs = (total - drawTotal) / frames * 1000.0;
    return fig;
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int frames = 300;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else scenes.push_back(a);
    }
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    Renderer::InitHeadless(static_cast<int>(Renderer::kReferenceWidth), static_cast<int>(Renderer::kReferenceHeight));
    Resources::SetRoot(MENTIS_RESOURCE_DIR);
    fs::path data = fs::temp_directory_path() / ("mentis-bench-" + std::to_string(getpid()));
    fs::create_directories(data);
    Prefs::SetGlobal(std::make_unique<Prefs>(data / "prefs.json"));
    // An install past its first launch: no notice, guided test or first-run tutorials over the scenes.
    Prefs& prefs = Prefs::Global();
    prefs.SetInt("GDPR_SHOWN", 1);
    prefs.SetString("CustomExperience_CurrentState", "Finished");
    for (const mentis::games::GameDescriptor& game : mentis::games::GameList()) {
        prefs.SetInt(game.entry.LaunchedKey(), 1);
        for (std::string_view key : game.entry.moreFirstRunKeys) prefs.SetInt(std::string(key), 1);
    }
    {
        Engine engine;
        Runtime runtime(engine, data);
        mentis::RegisterScenes(engine);
        const std::vector<std::string> worldInputScenes = bench::RegisterWorldInputScenes(engine);
        if (scenes.empty()) {
            scenes = mentis::BenchScenes();
            scenes.insert(scenes.end(), worldInputScenes.begin(), worldInputScenes.end());
        }
        std::printf("%-22s %14s %11s %12s %12s %12s\n", "scene", "first frame", "load", "update/frame", "draw/frame",
                    "peak memory");
        bool first = true;
        for (auto& s : scenes) {
            if (!engine.HasScene(s)) {
                std::fprintf(stderr, "bench: no scene named '%s'\n", s.c_str());
                continue;
            }
            Figures f = measure(engine, runtime, s, frames, first);
            std::printf("%-22s %11.1f ms %8.1f ms %9.3f ms %9.3f ms %9.1f MB\n", s.c_str(),
                        first ? f.firstFrameMs : 0.0, f.loadMs, f.updateMs, f.drawMs, peakRssKb() / 1024.0);
            first = false;
        }
        std::printf("physics step, 500 bodies colliding: %.3f ms CPU per step\n", bench::PhysicsPileStepMs(500, 300));
        bench::PrintWorldHitFigure(engine);
    }
    bench::PrintEngineWork();
    Renderer::Shutdown();
    SDL_Quit();
    fs::remove_all(data);
    return 0;
}
