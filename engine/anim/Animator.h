#pragma once
// State machine player: states play clips, triggers move between them.
//
//   auto ctl = std::make_shared<AnimatorController>();
//   ctl->state("Idle", idleClip, 1, true).state("Show", showClip)
//      .transition("Idle", "iniciar", "Show")
//      .transition("Show", "", "Idle", 1.0f);  // back when Show has played once
//   go->AddComponent<Animator>()->setController(ctl);
//
// Unlike the legacy player, a state keeps writing its pose every frame while the animator
// is enabled (a finished non-looping state holds its last frame), so disable the animator
// to let code own the animated values.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/ClipPlayer.h"

namespace engine {

struct Sprite;

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: an empty state
    float speed = 1;
    bool loop = false;
};

struct AnimatorTransition {
    std::string from;     // a state name, or AnimatorController::kAnyState
    std::string trigger;  // "" for a transition on exit time alone
    std::string to;
    // Normalized time of `from` (1 = one pass) before which the transition waits.
    std::optional<float> exitTime;
};

class AnimatorController {
public:
    static constexpr const char* kAnyState = "any";

    AnimatorController& state(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1,
                              bool loop = false);
    AnimatorController& transition(std::string from, std::string trigger, std::string to,
                                   std::optional<float> exitTime = std::nullopt);
    // The first state added is the default until this names another.
    AnimatorController& defaultState(std::string name);

    const AnimatorState* find(const std::string& name) const;
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::string& defaultStateName() const;
    bool usesTrigger(const std::string& trigger) const;

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string default_;
};

class Animator : public Behaviour<Animator, AnimatedComponent> {
public:
    Animator() = default;
    Animator(const Animator& other);

    void setController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const { return triggers_.count(name) != 0; }

    // Jumps to a state at a normalized time (0 = its start). Unknown states are logged and refused.
    bool Play(const std::string& state, float normalizedTime = 0);
    // Writes back the values every animated property had before this animator first
    // sampled, clears the triggers and goes back to the default state.
    void Rebind();

    const std::string& currentStateName() const { return current_; }
    bool IsInState(const std::string& name) const { return current_ == name; }
    // Seconds one pass of the current state takes at the state's speed.
    float currentStateLength() const;
    // Passes played of the current state: grows past 1 (a finished non-looping state holds
    // its last frame). An empty state reads 1.
    float normalizedTime() const;

    float speed = 1;

    // A set trigger, a looping state or a state not yet played through.
    bool animating() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void advanceAnimation(float dt) override;

private:
    class DefaultPose : public PoseRecorder {
    public:
        void record(GameObject& object, Component* host, Property property) override;
        void recordSprite(GameObject& object, Component* host) override;
        void restore();
        void clear() { entries_.clear(); seen_.clear(); }

    private:
        struct Entry {
            Ref<GameObject> object;
            Ref<Component> host;
            int property;  // -1 for the sprite
            float value = 0;
            std::shared_ptr<Sprite> sprite;
        };
        std::vector<Entry> entries_;
        std::set<std::pair<const void*, int>> seen_;
    };

    bool enter(const std::string& state, float normalizedTime);
    void takeTransition();
    void warnOnce(const std::string& key, const std::string& message);
    std::string where() const;

    std::shared_ptr<AnimatorController> controller_;
    std::string current_;
    const AnimatorState* currentState() const;
    std::set<std::string> triggers_;
    ClipPlayer player_;
    DefaultPose pose_;
    bool entered_ = false;
    bool poseRecorded_ = false;
    std::set<std::string> warned_;
};

}  // namespace engine
