#pragma once
// Behaviour attached to a GameObject. The engine drives the notification
// methods below in its fixed frame order (see Engine.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Optional argument of a named message (animation events carry one).
struct MessageArg {
    std::string text;
    int integer = 0;
    float number = 0;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Set by the UI toolkit's base, so the per-frame canvas walks need no cast to find its parts.
    bool isUI() const { return isUI_; }

    // Named messages: animation events, delayed calls and relays arrive here.
    // Return true when the name was handled.
    virtual bool HandleMessage(std::string_view name, const MessageArg& arg);
    bool SendMessage(std::string_view name, const MessageArg& arg = {}) { return HandleMessage(name, arg); }

    // --- routines (owned; they stop on destroy and when the object is deactivated) ---
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- delayed and repeating calls by name, on scaled time ---
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Copy used when a template object is instantiated.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnLowMemory() {}

    bool isUI_ = false;

private:
    friend class GameObject;
    friend class Engine;
    // OnDisable (if enabled), stop routines and delayed calls, OnDestroy (if created), mark destroyed.
    void retire();
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t frameCalls_ = 0;  // which of Update/LateUpdate/FixedUpdate the type overrides (Engine)
};

// CRTP helper that gives a component its Clone().
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
