/*
 * Runs a state machine whose states each play a clip through one shared ClipPlayer. Each animation
 * phase enters the default state if none has been entered since switch-on, and otherwise takes at
 * most one transition; it then advances the player at the current state's speed. The first phase
 * with a controller also records starting values in pose_, which the player receives on each
 * advance and Rebind writes back. Triggers wait in a set until a transition uses them or they are
 * cleared.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// --- controller ---

AnimatorController& AnimatorController::state(std::string name, std::shared_ptr<AnimationClip> clip, float speed,
                                              bool loop) {
    for (auto& s : states_)
        if (s.name == name) {
            s = {std::move(name), std::move(clip), speed, loop};
            return *this;
        }
    states_.push_back({std::move(name), std::move(clip), speed, loop});
    return *this;
}

AnimatorController& AnimatorController::transition(std::string from, std::string trigger, std::string to,
                                                   std::optional<float> exitTime) {
    // With neither condition, takeTransition would find it open on the first check after entering
    // the state.
    if (trigger.empty() && !exitTime) {
        Log::warning("AnimatorController: transition '" + from + "' -> '" + to +
                     "' has neither a trigger nor an exit time; it waits for one pass (exit time 1)");
        exitTime = 1.f;
    }
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to), exitTime});
    return *this;
}

AnimatorController& AnimatorController::defaultState(std::string name) {
    default_ = std::move(name);
    return *this;
}

const AnimatorState* AnimatorController::find(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// A name set by defaultState is returned even if no such state exists; enter then warns and
// refuses it. The static string gives the reference something lasting to bind to when there are no
// states.
const std::string& AnimatorController::defaultStateName() const {
    static const std::string none;
    if (!default_.empty()) return default_;
    return states_.empty() ? none : states_.front().name;
}

bool AnimatorController::usesTrigger(const std::string& trigger) const {
    for (auto& t : transitions_)
        if (t.trigger == trigger) return true;
    return false;
}

// --- default pose ---

void Animator::DefaultPose::record(GameObject& object, Component* host, Property property) {
    // The first reading of an object and property wins, so when several clips animate the same
    // property, restore brings back the value from before any later recording.
    if (!seen_.insert({object.life().get(), static_cast<int>(property)}).second) return;
    entries_.push_back({&object, host, static_cast<int>(property), readProperty(object, host, property), nullptr});
}

void Animator::DefaultPose::recordSprite(GameObject& object, Component* host) {
    if (!seen_.insert({object.life().get(), -1}).second) return;
    entries_.push_back({&object, host, -1, 0, readSprite(host)});
}

void Animator::DefaultPose::restore() {
    for (auto& e : entries_) {
        GameObject* o = e.object.get();
        if (!o) continue;
        Component* host = e.host.get();
        if (e.property < 0) {
            if (host) writeSprite(host, e.sprite);
            continue;
        }
        auto p = static_cast<Property>(e.property);
        // A property that lives on a component can't be written once that component is gone; one
        // without a host name is written through the object alone.
        if (!propertyHostName(p).empty() && !host) continue;
        writeProperty(*o, host, p, e.value);
    }
}

// --- animator ---

Animator::Animator(const Animator& other) : Behaviour(other), speed(other.speed), controller_(other.controller_) {
    useUnscaledTime = other.useUnscaledTime;
}

std::string Animator::where() const { return gameObject() ? gameObject()->path() : std::string("?"); }

void Animator::warnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::warning(message);
}

// Values recorded so far stay in pose_. The next phase records again for the new controller,
// adding only pairs not seen before.
void Animator::setController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    player_.stop();
    player_.unbind();
    current_.clear();
    entered_ = false;
    poseRecorded_ = false;
    triggers_.clear();
}

bool Animator::animating() const {
    if (!triggers_.empty() || !entered_) return true;
    // An exit time can pass without any trigger, so frames must keep coming while such a
    // transition could leave the current state.
    if (controller_)
        for (const AnimatorTransition& t : controller_->transitions())
            if (t.exitTime && (t.from == current_ || t.from == AnimatorController::kAnyState)) return true;
    const AnimatorState* s = currentState();
    // A looping state stays busy unless its clip is still; a still or non-looping one only until
    // its first pass ends.
    return s && s->clip && ((s->loop && !s->clip->still()) || normalizedTime() < 1);
}

// Looked up by name on each call, so no pointer into the controller is kept between frames.
const AnimatorState* Animator::currentState() const { return controller_ ? controller_->find(current_) : nullptr; }

void Animator::SetTrigger(const std::string& name) {
    if (controller_ && !controller_->usesTrigger(name))
        warnOnce("trigger|" + name, "Animator on '" + where() + "': no transition uses the trigger '" + name + "'");
    triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

// The state's loop flag decides the wrapping, not the clip's own wrap mode. The start is a
// fraction of the clip: 0.5 in a 2 s clip starts at 1 s. An unknown name leaves the running state
// untouched.
bool Animator::enter(const std::string& name, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->find(name) : nullptr;
    if (!s) {
        warnOnce("state|" + name, "Animator on '" + where() + "': no state named '" + name + "'");
        return false;
    }
    current_ = s->name;
    entered_ = true;
    float len = s->clip ? s->clip->length() : 0;
    player_.start(s->clip, s->loop ? WrapMode::Loop : WrapMode::ClampForever, normalizedTime * len);
    return true;
}

bool Animator::Play(const std::string& state, float normalizedTime) { return enter(state, normalizedTime); }

void Animator::Rebind() {
    // Restored before the default state is entered, so properties its clip does not animate don't
    // keep values from earlier states.
    pose_.restore();
    triggers_.clear();
    player_.stop();
    player_.unbind();
    current_.clear();
    entered_ = false;
    if (controller_ && !controller_->defaultStateName().empty()) enter(controller_->defaultStateName(), 0);
}

float Animator::currentStateLength() const {
    const AnimatorState* s = currentState();
    if (!s || !s->clip) return 0;
    float sp = std::abs(s->speed);
    // A 2 s clip at state speed 2 lasts 1 s. The animator's own speed is not counted.
    return sp > 0 ? s->clip->length() / sp : 0;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = currentState();
    if (!s) return 0;
    float len = s->clip ? s->clip->length() : 0;
    // A state with no clip, or an empty one, counts as finished at once, so a transition with exit
    // time 1 can leave it on the next frame.
    if (len <= 0) return 1;
    return static_cast<float>(player_.elapsed() / len);
}

void Animator::takeTransition() {
    const float nt = normalizedTime();
    // Transitions from any state go first, even if listed after those of the current state; within
    // a pass, list order decides. A trigger and an exit time must both hold, so a trigger set
    // early stays waiting until the exit time is reached. Only the trigger of the transition taken
    // is used up.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : controller_->transitions()) {
            bool fromHere = pass == 0 ? t.from == AnimatorController::kAnyState : t.from == current_;
            if (!fromHere) continue;
            if (!t.trigger.empty() && !triggers_.count(t.trigger)) continue;
            if (t.exitTime && nt < *t.exitTime) continue;
            if (!controller_->find(t.to)) {
                warnOnce("to|" + t.to, "Animator on '" + where() + "': transition to unknown state '" + t.to +
                                           "' ignored");
                continue;
            }
            if (!t.trigger.empty()) triggers_.erase(t.trigger);
            enter(t.to, 0);
            return;  // one transition per frame
        }
}

void Animator::OnEnable() {
    startSampling();
    // A state chosen by Play while switched off gives way to the default one. Triggers are kept,
    // and are first checked in the phase after that entry.
    entered_ = false;  // the state machine starts over when switched on
}

void Animator::OnDisable() {
    stopSampling();
    player_.stop();
}

void Animator::advanceAnimation(float dt) {
    GameObject* root = gameObject();
    if (!controller_ || !root) return;
    // Must happen before the first advance writes anything. Covering all states at once also
    // captures properties that only a later state animates.
    if (!poseRecorded_) {
        poseRecorded_ = true;
        for (auto& s : controller_->states()) player_.recordBindings(*root, s.clip, pose_);
    }
    if (!entered_) {
        if (controller_->defaultStateName().empty() || !enter(controller_->defaultStateName(), 0)) return;
    } else {
        takeTransition();
    }
    // Fetched after the transition, so a newly entered state already advances at its own speed in
    // this frame.
    const AnimatorState* s = currentState();
    if (!s) return;
    player_.advance(*root, dt * speed * std::max(s->speed, 0.f), *this, &pose_);
}

}  // namespace engine
