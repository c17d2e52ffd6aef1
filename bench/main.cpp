// Prints, per scene at the reference resolution: time from process start to the first presented
// frame, the scene's load time, CPU time per frame for update, for building the draw list, for
// drawing it and for presenting, the share of frames skipped as unchanged, the part of the screen
// a drawn frame redrew, and peak memory.
// Games are timed while a level plays; the splash only while it is on screen.
#include "bench/CpuClock.h"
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
#include "bench/ServicesBench.h"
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
#include "services/sdk/local/HouseBannerView.h"

using namespace engine;
namespace fs = std::filesystem;
using bench::cpuNow;

namespace {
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
    double firstFrameMs = 0, loadMs = 0, updateMs = 0, recordMs = 0, drawMs = 0, presentMs = 0;
    double skippedShare = 0;
    double redrawnShare = 0;  // mean part of the screen a drawn frame redrew
    int frames = 0;
    std::string problem;  // why the scene was not timed as asked
};

void frame(Engine& engine, Runtime& runtime) {
    runtime.BeginFrame();
    engine.Tick(1.f / 60.f);
    runtime.EndFrame();
}

// Opens a middle level and runs its fade and opening until the board is in play.
bool startPlaying(Engine& engine, Runtime& runtime, mentis::games::GameController& game) {
    game.OpenLevel(game.levels()[std::min(5, game.LevelCount() - 1)]);
    for (int f = 0; f < 900; ++f) {
        if (game.activeLayer() == mentis::games::XX_Layer::Game && game.inGameStatus() == game.options().phases.playing)
            return true;
        frame(engine, runtime);
    }
    return false;
}

Figures measure(Engine& engine, Runtime& runtime, const std::string& scene, int frames, bool first, bool everyFrame) {
    Figures fig;
    double recordStart = 0, recordTotal = 0;
    int h1 = engine.AddHook(Phase::Draw, [&] { recordStart = cpuNow(); }, -2000);
    int h2 = engine.AddHook(Phase::Draw, [&] { recordTotal += cpuNow() - recordStart; }, 2000);
    auto t0 = std::chrono::steady_clock::now();
    engine.LoadSceneNow(scene);
    fig.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The level list is read when the controller starts: let the scene run its first frames.
    for (int f = 0; f < 2; ++f) frame(engine, runtime);
    if (auto* game = mentis::games::GameController::Instance; game && game->LevelCount() > 0) {
        if (!startPlaying(engine, runtime, *game)) fig.problem = "the level never reached Playing";
    }
    recordTotal = 0;  // the timed frames only
    double tickTotal = 0, drawTotal = 0, presentTotal = 0, redrawnTotal = 0;
    int skipped = 0;
    const Renderer& r = *Renderer::Get();
    for (int f = 0; f < frames && fig.problem.empty(); ++f) {
        // A scene that hands over to another (the splash) is timed only while it is on screen.
        if (engine.activeScene() != scene) break;
        if (everyFrame) Renderer::Get()->invalidate();
        double c0 = cpuNow();
        runtime.BeginFrame();
        engine.Tick(1.f / 60.f);
        tickTotal += cpuNow() - c0;
        const bool presented = runtime.EndFrame();
        drawTotal += r.frameStats().drawSeconds;
        presentTotal += r.frameStats().presentSeconds;
        skipped += presented ? 0 : 1;
        if (presented) redrawnTotal += r.frameStats().redrawnShare;
        ++fig.frames;
        if (f == 0 && first) fig.firstFrameMs = wallSinceProcessStart() * 1000.0;
    }
    engine.RemoveHook(h1);
    engine.RemoveHook(h2);
    if (fig.frames > 0) {
        const double n = fig.frames;
        fig.recordMs = recordTotal / n * 1000.0;
        // Per frame drawn: what a frame costs whenever something moves.
        const double drawn = std::max(1, fig.frames - skipped);
        fig.drawMs = drawTotal / drawn * 1000.0;
        fig.presentMs = presentTotal / drawn * 1000.0;
        fig.redrawnShare = redrawnTotal / drawn;
        // The app's own CPU per frame: the engine's frame without recording the draw list.
        fig.updateMs = std::max(0.0, tickTotal - recordTotal) / n * 1000.0;
        fig.skippedShare = skipped / n;
    }
    return fig;
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int frames = 300;
    bool everyFrame = false;
    int width = static_cast<int>(Renderer::kReferenceWidth), height = static_cast<int>(Renderer::kReferenceHeight);
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--every-frame") everyFrame = true;  // draw even unchanged frames
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else scenes.push_back(a);
    }
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (!Renderer::InitHeadless(width, height)) return 1;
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
    // Past the first launch, rating answered: no rate window over a board.
    for (const char* key : {"Launched", "RateShown"}) prefs.SetInt(key, 1);
    {
        Engine engine;
        Runtime runtime(engine, data);
        mentis::RegisterScenes(engine);
        const std::vector<std::string> worldInputScenes = bench::RegisterWorldInputScenes(engine);
        if (scenes.empty()) {
            scenes = mentis::BenchScenes();
            scenes.insert(scenes.end(), worldInputScenes.begin(), worldInputScenes.end());
        }
        std::printf("%-16s %12s %9s %10s %10s %10s %10s %8s %8s %7s %11s\n", "scene", "first frame", "load", "update",
                    "list", "draw/drawn", "present", "skipped", "redrawn", "frames", "peak memory");
        bool first = true;
        for (auto& s : scenes) {
            if (!engine.HasScene(s)) {
                std::fprintf(stderr, "bench: no scene named '%s'\n", s.c_str());
                continue;
            }
            Figures f = measure(engine, runtime, s, frames, first, everyFrame);
            if (!f.problem.empty()) {
                std::printf("%-16s not timed: %s\n", s.c_str(), f.problem.c_str());
                first = false;
                continue;
            }
            std::printf("%-16s %9.1f ms %6.1f ms %7.3f ms %7.3f ms %7.3f ms %7.3f ms %7.0f %% %6.0f %% %7d %8.1f MB\n",
                        s.c_str(), first ? f.firstFrameMs : 0.0, f.loadMs, f.updateMs, f.recordMs, f.drawMs,
                        f.presentMs, f.skippedShare * 100, f.redrawnShare * 100, f.frames, peakRssKb() / 1024.0);
            first = false;
        }
        // Local ad network: the menu and a game drawn every frame with its banner strip showing,
        // against the same frames with ads off.
        for (const char* s : {"MainMenu", "PairsOfCards"}) {
            if (!engine.HasScene(s)) continue;
            const auto cost = [](const Figures& f) { return f.updateMs + f.recordMs + f.drawMs + f.presentMs; };
            const Figures off = measure(engine, runtime, s, frames, false, true);
            sdk::local::HouseBannerView* banner =
                sdk::local::HouseBannerView::Create(sdk::local::HouseAds()[1], 0.075f, false, {});
            banner->Show();
            const Figures on = measure(engine, runtime, s, frames, false, true);
            banner->Destroy();
            frame(engine, runtime);
            std::printf("local ads %-12s frame CPU: ads off %.3f ms, local banner showing %.3f ms\n", s, cost(off),
                        cost(on));
        }
        std::printf("physics step, 500 bodies colliding: %.3f ms CPU per step\n", bench::PhysicsPileStepMs(500, 300));
        bench::PrintWorldHitFigure(engine);
    }
    // Services: start-up cost and idle frames with the layer on.
    bench::PrintServiceFigures(data, frames);
    bench::PrintEngineWork();
    Renderer::Shutdown();
    SDL_Quit();
    fs::remove_all(data);
    return 0;
}
