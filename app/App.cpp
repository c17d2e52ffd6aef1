/*
 * Runs the app from parsed settings to an exit code. It finds and checks the resources folder,
 * starts SDL and the renderer, and puts the resource root and preferences in place before the
 * engine, runtime and scenes that come after them. One frame function pumps events, ticks the
 * engine and ends the frame; a plain loop calls it headless, while a FrameLoop with SDL's clock
 * and event wait calls it in a window. Start-up failures return 1, an unknown scene gives 2, and a
 * failed screenshot gives 1 after the run has finished.
 */
#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"

namespace mentis {
namespace fs = std::filesystem;
using namespace engine;

namespace {
// The window loop's clock and event wait, from SDL.
struct SdlLoopPlatform : LoopPlatform {
    // Counter ticks divided by ticks per second give seconds, the unit waitForEvent takes too.
    double now() override { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }
    void waitForEvent(double seconds) override {
        // Rounds up to whole milliseconds, at least 1: 0.0004 s waits 1 ms and 0.0161 s waits 17
        // ms. Truncating would turn short waits into 0 and make the loop spin. The null pointer
        // leaves the event in the queue for the pump to read.
        SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(seconds * 1000))));
    }
    // Work posted from another thread ends the wait (the pump ignores the event itself).
    static void wake() {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    }
};

// An environment setting wins without a look at its contents; RunApp checks whichever folder comes
// back with MissingResources.
fs::path resourceRoot() {
    if (const char* env = std::getenv("MENTIS_RESOURCES")) return env;
    // Next to the binary (build/app/mentis -> build/resources), else where the build put them.
    if (char* base = SDL_GetBasePath()) {
        fs::path p = fs::path(base) / ".." / "resources";
        // SDL allocated this string and the path above has its own copy, so it is freed before
        // either way out.
        SDL_free(base);
        if (fs::exists(p / "Audio") || fs::exists(p / "Texts.csv")) return fs::weakly_canonical(p);
    }
    return MENTIS_RESOURCE_DIR;
}

// What the app cannot run without; empty when the folder holds it. Without them every label would
// read "Key Not Found" and every picture and sound would be missing.
std::string MissingResources(const fs::path& root) {
    // The error_code overload of exists does not throw; a path that cannot be examined counts as
    // missing. The first absent part is the one reported.
    std::error_code ec;
    for (const char* part : {"Texts.csv", "Sprites", "Audio"})
        if (!fs::exists(root / part, ec)) return (root / part).string();
    return {};
}
}  // namespace

int RunApp(const CommandLine& cl) {
    const fs::path resources = resourceRoot();
    if (const std::string missing = MissingResources(resources); !missing.empty()) {
        std::fprintf(stderr,
                     "mentis: the resources are missing (%s not found); build them with bash scripts/build.sh "
                     "or point MENTIS_RESOURCES at a resources folder\n",
                     missing.c_str());
        return 1;
    }
    if (cl.headless) {
        // Must come before SDL_Init, which reads these variables. The final 0 keeps a driver the
        // caller has already set.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "mentis: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = cl.headless ? Renderer::InitHeadless(cl.width, cl.height)
                          : Renderer::InitWindow("Mentis", cl.width, cl.height, true);
    if (!ok) {
        std::fprintf(stderr, "mentis: cannot create the %s\n", cl.headless ? "drawing surface" : "window");
        SDL_Quit();
        return 1;
    }

    // The display's refresh rate, for the start-up settings to aim at (unknown stays unset).
    if (int hz = Renderer::Get()->refreshRate(); hz > 0) Application::screen().refreshRate = hz;

    Resources::SetRoot(resources);
    fs::path dataDir = cl.dataDir.empty() ? DefaultDataDir() : fs::path(cl.dataDir);
    // A folder that cannot be created does not throw or stop the run here.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    Prefs::SetGlobal(std::make_unique<Prefs>(dataDir / "prefs.json"));

    // The block bounds the lifetime of engine and runtime: runtime is destroyed first, then
    // engine, both before the renderer and SDL shut down.
    int status = 0;
    {
        Engine engine;
        Runtime runtime(engine, dataDir);
        RegisterScenes(engine);
        if (cl.listScenes) {
            for (auto& n : engine.SceneNames()) std::printf("%s\n", n.c_str());
            return 0;
        }
        std::string first = cl.scene.empty() ? StartScene() : cl.scene;
        if (!engine.HasScene(first)) {
            std::fprintf(stderr, "mentis: there is no scene named '%s'. Known scenes:\n", first.c_str());
            for (auto& n : engine.SceneNames()) std::fprintf(stderr, "  %s\n", n.c_str());
            status = 2;
        } else {
            engine.LoadSceneNow(first);
            EventPump pump(engine);
            // An explicit count wins, 0 included, which runs no frame. Without one, headless stops
            // after 120 frames and a window gets -1, no limit.
            int frames = cl.frames >= 0 ? cl.frames : (cl.headless ? 120 : -1);
            int f = 0;
            bool running = true;
            // One frame of dt seconds; false when it drew nothing new.
            auto frame = [&](float dt) {
                // A false result from the pump ends either loop through running; this frame is
                // neither ticked nor counted.
                if (!pump.Pump()) {
                    running = false;
                    return false;
                }
                runtime.BeginFrame();
                engine.Tick(dt);
                // With a limit of 5, f runs from 0 to 4 and the picture is taken at f == 4, after
                // the tick and before EndFrame. A failure only sets the status, so the preferences
                // are still saved.
                bool lastFrame = frames >= 0 && f == frames - 1;
                if (lastFrame && !cl.screenshot.empty()) {
                    if (!Renderer::Get()->screenshot(cl.screenshot)) status = 1;
                    else Log::info("screenshot written to " + cl.screenshot);
                }
                ++f;
                return runtime.EndFrame();
            };
            if (cl.headless) {
                // Fixed steps as fast as they run: tests and screenshots.
                while (running && (frames < 0 || f < frames)) frame(1.f / 60.f);
            } else {
                SdlLoopPlatform platform;
                // Only the window loop sleeps in an event wait, so only it needs waking.
                MainThread::SetWakeHandler(&SdlLoopPlatform::wake);
                FrameLoop loop(platform, frame, [&] { return engine.SecondsUntilDue(); });
                loop.setVsync(Renderer::Get()->vsync());
                while (running && (frames < 0 || f < frames)) loop.Step();
                // Removed before SDL_Quit, so work posted later does not push events into a closed
                // SDL.
                MainThread::SetWakeHandler(nullptr);
            }
            Prefs::Global().Save();
        }
    }
    Renderer::Shutdown();
    SDL_Quit();
    return status;
}

}  // namespace mentis
