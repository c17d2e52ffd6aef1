#pragma once
// The world and its frame. One Engine exists at a time; tests make their own.
//
// Frame order (fixed; several game rules depend on it):
//   1. main-thread dispatcher
//   2. fixed steps: FixedUpdate, then physics hooks (contacts)
//   3. input and UI events
//   4. Start (pending components), Update
//   5. routines and delayed calls
//   6. animation sampling and animation events
//   7. LateUpdate
//   8. layout
//   9. draw
//  10. end of frame: end-of-frame routines, frees of destroyed objects, scene load
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

enum class Phase { FixedStep, Input, Animation, Layout, Draw, EndOfFrame, Count };

using SceneBuilder = std::function<void()>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // Runs one frame of `realDelta` seconds of wall time.
    void Tick(float realDelta);

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    // Deferred to the end of the frame; an unknown name is logged and refused.
    bool LoadScene(const std::string& name);
    // Loads at once (start-up and tests).
    bool LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    const std::string& pendingScene() const { return pendingScene_; }
    Event<const std::string&> sceneLoaded;    // after a scene was built
    Event<const std::string&> sceneUnloading; // before its objects are destroyed

    GameObject* sceneRoot() { return sceneRoot_.get(); }
    GameObject* persistentRoot() { return persistentRoot_.get(); }
    // Finds an object by name or path ("Canvas/Panel") among scene and persistent roots.
    GameObject* Find(std::string_view path);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* root : {sceneRoot_.get(), persistentRoot_.get()})
            for (int i = 0; i < root->childCount(); ++i)
                if (T* t = root->child(i)->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : {sceneRoot_.get(), persistentRoot_.get()})
            for (int i = 0; i < root->childCount(); ++i)
                for (T* t : root->child(i)->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // Every object in tree order (scene roots, then persistent roots).
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool activeOnly = true);

    // --- hooks of other modules (physics, input, animation, layout, draw) ---
    int AddHook(Phase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    // --- idle ---
    // Real seconds until something scheduled needs a frame: routines, delayed calls, pending
    // starts, scene loads, main-thread work and every due source (tweens, animation, particles,
    // physics...). 0 when something runs every frame; kNothingDue when nothing is scheduled.
    static constexpr double kNothingDue = 1e9;
    double SecondsUntilDue();
    // Code that changes things every frame from Update asks for the next frame at once.
    void RequestFrame() { frameRequested_ = true; }
    int AddDueSource(std::function<double()> secondsUntilDue);
    void RemoveDueSource(int id);

    // --- app state ---
    void SetPaused(bool paused);  // minimised or backgrounded: game time stops
    bool paused() const { return paused_; }
    void SetFocus(bool focused);
    void NotifyLowMemory();

    // --- internals used by GameObject/Component ---
    bool constructing() const { return constructing_ > 0; }
    void BeginConstruction() { ++constructing_; }
    void EndConstruction();
    void QueueFree(std::unique_ptr<GameObject> object);
    void QueueFree(std::unique_ptr<Component> component);
    void QueueStart(Component* c);
    struct Scheduler;
    Scheduler& scheduler() { return *scheduler_; }

private:
    enum FrameCall : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kFrameCallsKnown = 0x80 };
    // Calls `call` on every started, enabled component in an active object whose type overrides
    // `which`, in tree order.
    void runComponents(FrameCall which, void (*call)(Component&));
    static uint8_t frameCallsOf(Component& c);
    void collectFrameCalls(GameObject& o);
    void broadcast(const std::function<void(Component&)>& call);
    void runStarts();
    void endOfFrame();
    void doLoadScene(const std::string& name);
    void runHooks(Phase phase);

    std::unique_ptr<GameObject> sceneRoot_, persistentRoot_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_, pendingScene_;
    std::vector<std::unique_ptr<GameObject>> freeObjects_;
    std::vector<std::unique_ptr<Component>> freeComponents_;
    std::vector<Ref<Component>> startQueue_;
    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
    int nextHookId_ = 1;
    int constructing_ = 0;
    bool paused_ = false;
    bool focused_ = true;
    bool frameRequested_ = false;
    std::vector<std::pair<int, std::function<double()>>> dueSources_;
    std::unique_ptr<Scheduler> scheduler_;
    // Per-phase call lists, valid while the tree-change count stays where it was when collected.
    struct CallList {
        uint64_t treeVersion = ~uint64_t{0};
        std::vector<Component*> components;
    };
    CallList callLists_[3];
    CallList* collecting_ = nullptr;
    FrameCall collectingCall_ = kUpdate;
};

}  // namespace engine
