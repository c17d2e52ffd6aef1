#pragma once
// Headless harness for scenario tests: an engine with every module installed,
// a fake clock and date, scripted pointer and keys, lookup by path, screenshots.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

namespace engine {
class Runtime;
}

namespace engine::testing {

struct HarnessOptions {
    static HarnessOptions Logic() {  // no renderer: for rule and scenario tests that draw nothing
        HarnessOptions o;
        o.draw = false;
        return o;
    }
    bool draw = true;  // headless renderer; off for pure logic tests
    bool window = false;  // drawn into a window's surface instead (the dummy video driver's)
    int width = 540, height = 960;
    float frameDelta = 1.f / 60.f;
    double epochSeconds = 1798783200;  // 2027-01-01 10:00 UTC, a fixed wall clock
    std::filesystem::path dataDir;     // empty: a fresh temporary folder, removed afterwards
    std::filesystem::path resourceRoot;  // empty: the build's resources
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Runs one frame; returns whether it was drawn and presented (false when nothing changed).
    bool Frame();
    bool Frame(float seconds);
    void Frames(int n);
    void Seconds(float s);  // as many frames as cover s seconds

    // Pointer, applied at the start of the next frame (UI space: logical pixels, y up).
    void Press(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);
    void Tap(Vec2 p);  // press, one frame, release, one frame
    void Drag(Vec2 from, Vec2 to, int steps = 8);
    // Touches, one finger each, applied at the start of the next frame (UI space).
    void TouchDown(int finger, Vec2 p);
    void TouchMove(int finger, Vec2 p);
    void TouchUp(int finger, Vec2 p);
    // Two fingers (ids 0 and 1) side by side about `center`: down for a frame, their distance
    // taken from `fromDistance` to `toDistance` over `steps` frames, then both lifted (one frame).
    void Pinch(Vec2 center, float fromDistance, float toDistance, int steps = 8);
    // Wheel steps (positive away from the user) with the mouse at `p`, in the next frame.
    void Wheel(Vec2 p, float steps);
    // Centre of an object's rectangle, found by path from the roots ("Canvas/Panel/Button").
    bool CenterOf(const std::string& path, Vec2& out);
    bool TapObject(const std::string& path);  // false when missing or inactive

    void KeyDown(KeyCode k);
    void KeyUp(KeyCode k);
    void TapKey(KeyCode k);  // down for one frame, then up

    GameObject* Find(const std::string& path) { return engine_->Find(path); }
    bool Active(const std::string& path);
    // Text of the label on an object (plain or rich); empty when there is none.
    std::string LabelText(const std::string& path);
    bool Screenshot(const std::string& pngPath);

private:
    struct Pending;
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Runtime> runtime_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine::testing
