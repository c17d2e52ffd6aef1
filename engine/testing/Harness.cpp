/*
 * Drives one engine frame by frame for tests, on a fake clock and with scripted input. The
 * constructor settles the global state first (renderer, resource root, prefs, clock, input) and
 * then builds the engine and the runtime on it; the destructor takes them down and resets clock
 * and input. Input calls queue closures that the next Frame runs before the engine ticks, so a
 * press has no effect until a frame passes. Gestures such as Tap, Drag and Pinch queue that same
 * input and run their own frames.
 */
#include "engine/testing/Harness.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Label.h"

namespace engine::testing {
namespace fs = std::filesystem;

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.draw) {
        Renderer* r = Renderer::Get();
        // A renderer from an earlier harness is reused when its mode and output size both match:
        // headless() must differ from the window option.
        const bool kept = r && r->headless() != options_.window &&
                          r->outputSize() == Vec2(float(options_.width), float(options_.height));
        if (!kept && options_.window) {
            if (!SDL_WasInit(SDL_INIT_VIDEO) && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            Renderer::InitWindow("Mentis test", options_.width, options_.height, true);
        } else if (!kept) {
            Renderer::InitHeadless(options_.width, options_.height);
        }
        // A renderer kept from an earlier harness may hold a picture equal to this one's first.
        if (Renderer* kept = Renderer::Get()) kept->invalidate();
    } else if (Renderer::Get()) {
        // A logic harness has no renderer; one kept from a drawn harness would give it that
        // harness's screen size and draw every frame.
        Renderer::Shutdown();
    }
    Resources::SetRoot(options_.resourceRoot.empty() ? fs::path(MENTIS_RESOURCE_DIR) : options_.resourceRoot);
    if (options_.dataDir.empty()) {
        static std::atomic<int> counter{0};
        dataDir_ = fs::temp_directory_path() /
                   ("mentis-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder of this name may remain from an earlier run; the
        // test must start without its data.
        fs::remove_all(dataDir_);
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    fs::create_directories(dataDir_);
    Prefs::SetGlobal(std::make_unique<Prefs>(dataDir_ / "prefs.json"));
    Clock::setFake(options_.epochSeconds);
    Input::Reset();
    engine_ = std::make_unique<Engine>();
    runtime_ = std::make_unique<Runtime>(*engine_, dataDir_);
}

Harness::~Harness() {
    // The runtime holds a reference to the engine, so it goes first.
    runtime_.reset();
    engine_.reset();
    Clock::setSource(nullptr);
    Input::Reset();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

bool Harness::Frame() { return Frame(options_.frameDelta); }

bool Harness::Frame(float seconds) {
    Input::NewFrame();
    // The queue is moved out before it runs, so input queued by these closures or during the tick
    // waits for the next frame instead of growing the vector being walked.
    auto work = std::move(pending_);
    pending_.clear();
    for (auto& w : work) w();
    Clock::advanceFake(seconds);
    runtime_->BeginFrame();
    engine_->Tick(seconds);
    return runtime_->EndFrame();
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// The small subtraction absorbs float error before rounding up: 0.5 s at 1/60 s a frame gives 30
// frames even if the quotient comes out as 30.00001. A real remainder still costs a whole frame:
// 0.51 s gives 31.
void Harness::Seconds(float s) { Frames(static_cast<int>(std::ceil(s / options_.frameDelta - 1e-4f))); }

void Harness::Press(Vec2 p) {
    pending_.push_back([p] { Input::PointerDown(p); });
}
void Harness::Move(Vec2 p) {
    pending_.push_back([p] { Input::PointerMove(p); });
}
void Harness::Release(Vec2 p) {
    pending_.push_back([p] { Input::PointerUp(p); });
}
void Harness::Tap(Vec2 p) {
    Press(p);
    Frame();
    Release(p);
    Frame();
}
void Harness::Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last step land on `to`: 4 steps visit 1/4, 1/2, 3/4 and the
        // end.
        Move(Vec2::lerp(from, to, static_cast<float>(i) / steps));
        Frame();
    }
    Release(to);
    Frame();
}

void Harness::TouchDown(int finger, Vec2 p) {
    pending_.push_back([finger, p] { Input::TouchDown(finger, p); });
}
void Harness::TouchMove(int finger, Vec2 p) {
    pending_.push_back([finger, p] { Input::TouchMove(finger, p); });
}
void Harness::TouchUp(int finger, Vec2 p) {
    pending_.push_back([finger, p] { Input::TouchUp(finger, p); });
}
void Harness::Pinch(Vec2 center, float fromDistance, float toDistance, int steps) {
    // Finger 0 goes left and finger 1 right of the centre, d apart: 100 about x = 270 gives 220
    // and 320.
    auto place = [&](float d, auto touch) {
        touch(0, center - Vec2{d / 2, 0});
        touch(1, center + Vec2{d / 2, 0});
    };
    place(fromDistance, [this](int f, Vec2 p) { TouchDown(f, p); });
    Frame();
    for (int i = 1; i <= steps; ++i) {
        place(lerp(fromDistance, toDistance, static_cast<float>(i) / steps), [this](int f, Vec2 p) { TouchMove(f, p); });
        Frame();
    }
    place(toDistance, [this](int f, Vec2 p) { TouchUp(f, p); });
    Frame();
}
void Harness::Wheel(Vec2 p, float steps) {
    pending_.push_back([p, steps] {
        Input::PointerMove(p);
        Input::Wheel(steps);
    });
}

bool Harness::CenterOf(const std::string& path, Vec2& out) {
    GameObject* o = engine_->Find(path);
    if (!o) return false;
    Vec2 c[4];
    o->transform().worldCorners(c);
    out = (c[0] + c[2]) * 0.5f;
    return true;
}

bool Harness::TapObject(const std::string& path) {
    GameObject* o = engine_->Find(path);
    Vec2 p;
    // The tap goes to a position, not to the object: whatever lies on top there receives it, and
    // true means just that the tap was sent.
    if (!o || !o->activeInHierarchy() || !CenterOf(path, p)) return false;
    Tap(p);
    return true;
}

void Harness::KeyDown(KeyCode k) {
    pending_.push_back([k] { Input::KeyDown(k); });
}
void Harness::KeyUp(KeyCode k) {
    pending_.push_back([k] { Input::KeyUp(k); });
}
void Harness::TapKey(KeyCode k) {
    KeyDown(k);
    Frame();
    KeyUp(k);
    Frame();
}

bool Harness::Active(const std::string& path) {
    GameObject* o = engine_->Find(path);
    return o && o->activeInHierarchy();
}

std::string Harness::LabelText(const std::string& path) {
    GameObject* o = engine_->Find(path);
    if (!o) return {};
    if (auto* l = o->GetComponent<Label>()) return l->text();
    return {};
}

bool Harness::Screenshot(const std::string& png) {
    Renderer* r = Renderer::Get();
    return r && r->screenshot(png);
}

}  // namespace engine::testing
