/*
 * Drains SDL's event queue and passes each event on: pointers, touches, keys, wheel and
 * accelerometer readings go to Input, while pause, focus and low-memory changes go to both the
 * Engine and Application. Input::NewFrame runs before the first event, so the one-frame flags set
 * while draining stay readable until the next Pump. Mouse and finger positions pass through toUi,
 * which relies on the current Renderer for scaling. The constructor decides whether tilt comes
 * from a sensor or from the arrow keys.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Window pixels (y down) to UI space (logical pixels, y up).
Vec2 toUi(float x, float y) {
    Renderer* r = Renderer::Get();
    // Without a renderer there is no logical size to scale or flip by, so the point passes through
    // unchanged.
    if (!r) return {x, y};
    Vec2 l = r->windowToLogical({x, y});
    // Flips y against the logical height: with a height of 1920, a point 100 below the top edge
    // becomes 1820 above the bottom.
    return {l.x, r->logicalSize().y - l.y};
}

// Several SDL keys may share one code, so Input cannot tell Backspace or the back key from Escape.
// A key not listed becomes KeyCode::None.
KeyCode mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_a: return KeyCode::A;
        case SDLK_d: return KeyCode::D;
        case SDLK_s: return KeyCode::S;
        case SDLK_w: return KeyCode::W;
        default: return KeyCode::None;
    }
}
}  // namespace

EventPump::EventPump(Engine& engine) : engine_(engine) {
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            // The search ends at the first accelerometer listed, even if opening it fails and
            // gives null.
            sensor_ = SDL_SensorOpen(i);
            break;
        }
    // Tests the opened handle rather than the list, so a sensor that would not open also leaves
    // the arrow keys in charge of tilt.
    Input::SetTiltFromKeys(sensor_ == nullptr);
}

EventPump::~EventPump() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

bool EventPump::Pump() {
    Input::NewFrame();
    // A quit asked for earlier does not skip the loop: the queue is still drained and Input is
    // still fed for this frame.
    bool keepRunning = !Application::quitRequested();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_APP_LOWMEMORY:
                engine_.NotifyLowMemory();
                Application::notifyLowMemory();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine_.SetPaused(true);
                Application::notifyPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine_.SetPaused(false);
                Application::notifyPause(false);
                break;
            case SDL_RENDER_TARGETS_RESET:
                // The texture frames are drawn into lost its pixels: the next frame draws whole.
                if (Renderer* r = Renderer::Get()) r->invalidate();
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (Renderer* r = Renderer::Get()) r->onResize(ev.window.data1, ev.window.data2);
                        Application::screen().width = ev.window.data1;
                        Application::screen().height = ev.window.data2;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // The window system may have lost what was on screen: draw it again.
                        if (Renderer* r = Renderer::Get()) r->invalidate();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimizing takes the same route as going to the background, and
                        // restoring undoes it, so a desktop window pauses too.
                        engine_.SetPaused(true);
                        Application::notifyPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (Renderer* r = Renderer::Get()) r->invalidate();
                        engine_.SetPaused(false);
                        Application::notifyPause(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine_.SetFocus(true);
                        Application::notifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine_.SetFocus(false);
                        Application::notifyFocus(false);
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Left becomes button 0, right 1, and any other button, such as the middle one, 2.
                // The release below must use the same mapping, or a held button would never be let
                // go.
                Input::PointerDown(toUi(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)),
                                   ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
                break;
            case SDL_MOUSEBUTTONUP:
                Input::PointerUp(toUi(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)),
                                 ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
                break;
            case SDL_MOUSEMOTION:
                Input::PointerMove(toUi(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
                break;
            // preciseY can carry fractions of a step, which Input::Wheel adds up over the frame.
            case SDL_MOUSEWHEEL: Input::Wheel(ev.wheel.preciseY); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are 0..1 of the window; toUi takes window points.
                Renderer* r = Renderer::Get();
                // These sizes hold only when there is no window to ask. In a window 800 wide, a
                // finger at x 0.5 gives 400 before toUi.
                int ww = 1080, wh = 1920;
                if (r && r->window()) SDL_GetWindowSize(r->window(), &ww, &wh);
                Vec2 p = toUi(ev.tfinger.x * ww, ev.tfinger.y * wh);
                int id = static_cast<int>(ev.tfinger.fingerId);
                if (ev.type == SDL_FINGERDOWN) Input::TouchDown(id, p);
                else if (ev.type == SDL_FINGERMOTION) Input::TouchMove(id, p);
                else Input::TouchUp(id, p);
                break;
            }
            case SDL_KEYDOWN:
                // A key kept down makes SDL send repeated key-down events; only the first is a
                // press.
                if (!ev.key.repeat) Input::KeyDown(mapKey(ev.key.keysym.sym));
                break;
            case SDL_KEYUP: Input::KeyUp(mapKey(ev.key.keysym.sym)); break;
            case SDL_SENSORUPDATE:
                if (sensor_) {
                    // m/s^2 to g, and into the convention "lying flat reads (0,0,-1)".
                    const float* d = ev.sensor.data;
                    // Face up and at rest the sensor reads about (0, 0, 9.81), which becomes (0,
                    // 0, -1).
                    Input::SetAcceleration({d[0] / SDL_STANDARD_GRAVITY, d[1] / SDL_STANDARD_GRAVITY,
                                            -d[2] / SDL_STANDARD_GRAVITY});
                }
                break;
            default: break;
        }
    }
    // Read again because a listener called in the loop may have asked to quit.
    return keepRunning && !Application::quitRequested();
}

}  // namespace engine
