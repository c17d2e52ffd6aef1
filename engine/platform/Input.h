#pragma once
// Input state for one frame. The window loop (or the test harness) feeds events
// between frames; game code and the event system read them during the frame.
// Pointer positions are logical canvas pixels, y up, origin bottom-left (UI space).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,  // the back key; Backspace is reported as Escape too
    Return,
    Space,
    Left,
    Right,
    Up,
    Down,
    Tab,
    A, D, S, W,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- reading ---
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);  // went down this frame
    static bool GetKeyUp(KeyCode k);
    static bool GetMouseButton(int button);  // 0 = primary pointer
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static float mouseScrollDelta();  // wheel steps this frame, positive away from the user
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vec3 acceleration();  // in g; (0,0,-1) lying flat

    // --- feeding ---
    static void NewFrame();  // clears "this frame" flags; call before feeding a frame's events
    static void KeyDown(KeyCode k);
    static void KeyUp(KeyCode k);
    static void PointerDown(Vec2 pos, int button = 0);
    static void PointerMove(Vec2 pos);
    static void PointerUp(Vec2 pos, int button = 0);
    static void Wheel(float steps);
    static void TouchDown(int fingerId, Vec2 pos);
    static void TouchMove(int fingerId, Vec2 pos);
    static void TouchUp(int fingerId, Vec2 pos);
    static void SetAcceleration(Vec3 a);
    static void SetTiltFromKeys(bool on);  // arrow keys stand in for tilt on a desktop
    static void Reset();
};

}  // namespace engine
