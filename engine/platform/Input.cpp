/*
 * Keeps one file-wide State that the feeding calls change and the reading calls look up. Held
 * flags, the pointer position and running touches carry over from frame to frame, while down, up
 * and wheel values last until the next NewFrame. There is no lock, so feeding and reading belong
 * on one thread.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;
struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kButtons> bHeld{}, bDown{}, bUp{};
    Vec2 mouse;
    float wheel = 0;
    std::vector<Touch> touches;
    Vec3 accel{0, 0, -1};
    bool tiltFromKeys = false;
};
State s;

// Clamping keeps each array index within 0 to kKeys - 1, whatever value is cast to KeyCode.
int idx(KeyCode k) { return std::clamp(static_cast<int>(k), 0, kKeys - 1); }

void updateKeyTilt() {
    if (!s.tiltFromKeys) return;
    // Opposite arrows cancel out: Right alone gives 0.5, Right with Left gives 0.
    float x = (s.held[idx(KeyCode::Right)] ? 0.5f : 0.f) - (s.held[idx(KeyCode::Left)] ? 0.5f : 0.f);
    float y = (s.held[idx(KeyCode::Up)] ? 0.5f : 0.f) - (s.held[idx(KeyCode::Down)] ? 0.5f : 0.f);
    s.accel = {x, y, -1};
}
}  // namespace

bool Input::GetKey(KeyCode k) { return s.held[idx(k)]; }
bool Input::GetKeyDown(KeyCode k) { return s.down[idx(k)]; }
bool Input::GetKeyUp(KeyCode k) { return s.up[idx(k)]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && s.bHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && s.bDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && s.bUp[b]; }
Vec2 Input::mousePosition() { return s.mouse; }
float Input::mouseScrollDelta() { return s.wheel; }
int Input::touchCount() { return static_cast<int>(s.touches.size()); }
Touch Input::GetTouch(int i) { return i >= 0 && i < touchCount() ? s.touches[i] : Touch{}; }
const std::vector<Touch>& Input::touches() { return s.touches; }
Vec3 Input::acceleration() { return s.accel; }

void Input::NewFrame() {
    s.down.fill(false);
    s.up.fill(false);
    s.bDown.fill(false);
    s.bUp.fill(false);
    s.wheel = 0;
    // A finished touch stays listed for the frame it ended in, so readers can see its last phase,
    // and is dropped here.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::KeyDown(KeyCode k) {
    // Only a change from released to held counts as a press. A press and release fed in one frame
    // leave both down and up set, with held false.
    if (!s.held[idx(k)]) s.down[idx(k)] = true;
    s.held[idx(k)] = true;
    updateKeyTilt();
}
void Input::KeyUp(KeyCode k) {
    if (s.held[idx(k)]) s.up[idx(k)] = true;
    s.held[idx(k)] = false;
    updateKeyTilt();
}
void Input::PointerDown(Vec2 p, int b) {
    s.mouse = p;
    // The position above is taken even when the button is out of range.
    if (b < 0 || b >= kButtons) return;
    if (!s.bHeld[b]) s.bDown[b] = true;
    s.bHeld[b] = true;
}
void Input::PointerMove(Vec2 p) { s.mouse = p; }
void Input::PointerUp(Vec2 p, int b) {
    s.mouse = p;
    if (b < 0 || b >= kButtons) return;
    if (s.bHeld[b]) s.bUp[b] = true;
    s.bHeld[b] = false;
}
void Input::Wheel(float steps) { s.wheel += steps; }

void Input::TouchDown(int id, Vec2 p) { s.touches.push_back({id, p, {}, TouchPhase::Began}); }
void Input::TouchMove(int id, Vec2 p) {
    for (auto& t : s.touches)
        if (t.fingerId == id) {
            // Adds up over several moves in one frame: x going 10, 14, 20 gives a delta of 10.
            t.deltaPosition += p - t.position;
            t.position = p;
            // A touch that began this frame keeps Began, so its start is not hidden by a quick
            // move.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}
void Input::TouchUp(int id, Vec2 p) {
    for (auto& t : s.touches)
        if (t.fingerId == id) {
            t.deltaPosition += p - t.position;
            t.position = p;
            t.phase = TouchPhase::Ended;
        }
}
void Input::SetAcceleration(Vec3 a) { s.accel = a; }
void Input::SetTiltFromKeys(bool on) {
    s.tiltFromKeys = on;
    // Turning it on applies the held arrows at once; turning it off leaves the last tilt in place.
    updateKeyTilt();
}
void Input::Reset() { s = State{}; }

}  // namespace engine
