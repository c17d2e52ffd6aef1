#pragma once
// Plays one clip on an object tree: time, wrap, bindings of tracks to objects and
// components, and events. Shared by the Animation and Animator components.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

// Collects the values that bound properties had before a player first wrote them.
class PoseRecorder {
public:
    virtual ~PoseRecorder() = default;
    virtual void record(GameObject& object, Component* host, Property property) = 0;
    virtual void recordSprite(GameObject& object, Component* host) = 0;
};

class ClipPlayer {
public:
    ClipPlayer() = default;
    // Copies start idle: a copied component plays from scratch.
    ClipPlayer(const ClipPlayer&) : ClipPlayer() {}
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    // Starts a new pass at `startTime`. The first advance after it samples that time
    // without moving and fires the events placed exactly there.
    void start(std::shared_ptr<AnimationClip> clip, WrapMode wrap, float startTime = 0);
    // Stops; the pose stays as it is and pending events are dropped.
    void stop();
    // Moves to `time` in the current pass; events between are skipped.
    void setTime(float time);

    bool playing() const { return playing_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    WrapMode wrap() const { return wrap_; }
    float time() const { return time_; }
    // Seconds played since start (grows past the length; loops included).
    double elapsed() const { return elapsed_; }
    uint64_t generation() const { return generation_; }

    // Moves by `dt` (already scaled by speed), writes the pose, then fires the events
    // passed, in time order. Stops firing when a handler restarts or stops this player or
    // destroys `owner`. A Once clip that reaches its end stops, holding its last frame.
    void advance(GameObject& root, float dt, const Component& owner, PoseRecorder* recorder = nullptr);
    // Writes the pose at the current time; fires nothing.
    void applyPose(GameObject& root, PoseRecorder* recorder = nullptr);
    // Resolves the tracks of `clip` under `root` and records their current values.
    void recordBindings(GameObject& root, const std::shared_ptr<AnimationClip>& clip, PoseRecorder& recorder);
    // Forgets resolved objects (they are looked up again on the next write).
    void unbind() { bindings_.reset(); }

private:
    struct Binding {
        Ref<GameObject> object;
        Ref<Component> host;
        bool ok = false;
        bool recorded = false;
    };
    struct Bindings {
        const AnimationClip* clip = nullptr;
        uint64_t version = 0;
        GameObject* root = nullptr;
        std::vector<Binding> tracks, sprites;
    };
    std::shared_ptr<Bindings> bind(GameObject& root, const AnimationClip& clip);
    void warnOnce(const std::string& key, const std::string& message);
    void dispatch(GameObject& root, const std::string& clipName, const AnimationEvent& e);

    std::shared_ptr<AnimationClip> clip_;
    WrapMode wrap_ = WrapMode::Once;
    float time_ = 0;
    double elapsed_ = 0;
    size_t nextEvent_ = 0;
    bool playing_ = false;
    bool fresh_ = false;
    uint64_t generation_ = 0;
    std::shared_ptr<Bindings> bindings_;
    std::set<std::string> warned_;
};

}  // namespace engine
