/*
 * Turns enabling, disabling and destruction into paired notifications, and passes routines and
 * delayed calls to the engine's scheduler under this component's address. awoken_ and
 * enableDelivered_ record what was delivered, so Awake runs once and each OnDisable answers an
 * OnEnable.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TreeChanges.h"

namespace engine {

// The owner and the delivery flags keep their defaults, so a copy goes through its own Awake,
// OnEnable and Start.
Component::Component(const Component& other) : Object(other), isUI_(other.isUI_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on || destroyed()) return;
    enabled_ = on;
    LayoutChanges::Mark();
    TreeChanges::Mark();
    // Only the flag changes here; during construction, EndConstruction delivers the notifications
    // later.
    if (!owner_ || !owner_->activeInHierarchy() || Engine::Get().constructing()) return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Awake may have disabled this component again, or a nested call may already have
        // delivered OnEnable.
        if (enabled_ && !enableDelivered_) {
            // Set before the call, so that disabling from inside OnEnable still delivers
            // OnDisable.
            enableDelivered_ = true;
            OnEnable();
            Engine::Get().QueueStart(this);
        }
    } else if (enableDelivered_) {
        enableDelivered_ = false;
        OnDisable();
    }
}

void Component::retire() {
    LayoutChanges::Mark();
    TreeChanges::Mark();
    if (enableDelivered_) {
        enableDelivered_ = false;
        OnDisable();
    }
    // Comes after OnDisable, so routines and delayed calls started there are cancelled too.
    StopAllRoutines();
    CancelInvoke();
    if (awoken_) OnDestroy();
    markDestroyed();
}

bool Component::HandleMessage(std::string_view, const MessageArg&) { return false; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed() || !owner_ || !owner_->activeInHierarchy()) return {};
    return Engine::Get().scheduler().start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle && Engine::Exists()) Engine::Get().scheduler().stop(handle.id);
}

void Component::StopAllRoutines() {
    if (Engine::Exists()) Engine::Get().scheduler().stopAll(this);
}

void Component::Invoke(const std::string& method, float delay) {
    if (destroyed()) return;
    Engine::Get().scheduler().invokes.push_back({Ref<Component>(this), this, method, Time::timeAsDouble() + delay, -1, false});
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    if (destroyed()) return;
    // Invoke passes -1 in the rate slot for a single call, so a negative rate becomes 0 to stay
    // distinct from it.
    Engine::Get().scheduler().invokes.push_back(
        {Ref<Component>(this), this, method, Time::timeAsDouble() + delay, rate < 0 ? 0 : rate, false});
}

void Component::CancelInvoke(const std::string& method) {
    if (Engine::Exists()) Engine::Get().scheduler().cancelInvokes(this, &method);
}

void Component::CancelInvoke() {
    if (Engine::Exists()) Engine::Get().scheduler().cancelInvokes(this, nullptr);
}

bool Component::IsInvoking(const std::string& method) const {
    return Engine::Exists() && Engine::Get().scheduler().isInvoking(this, method);
}

}  // namespace engine
