#pragma once
// Turns SDL's window, pointer, touch, key and sensor events into Input state and
// engine notifications. Runs once per frame before the engine's tick.
namespace engine {

class Engine;

class EventPump {
public:
    explicit EventPump(Engine& engine);
    ~EventPump();
    // Feeds this frame's events; returns false once the app should quit.
    bool Pump();

private:
    Engine& engine_;
    void* sensor_ = nullptr;  // SDL_Sensor*, the accelerometer when the device has one
};

}  // namespace engine
