/*
 * Owns the scene and persistent trees and runs the frame. Tick advances the clocks, then calls
 * starts, fixed steps, hooks, updates, routines and delayed calls in a fixed order. Objects and
 * components given to QueueFree stay allocated until endOfFrame or the destructor, so raw pointers
 * gathered during a frame can still be asked whether they are destroyed. Per-frame calls run from
 * cached lists that are rebuilt when the TreeChanges count moves. Scene builders run between
 * BeginConstruction and EndConstruction, which holds back creation notifications until the tree is
 * complete.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TreeChanges.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
double g_fixedAccumulator = 0;
constexpr int kMaxFixedStepsPerFrame = 8;

// The wall clock to the microsecond, folded to 32 bits: launches a moment apart draw differently,
// while a fake clock (tests) gives the same draws on every run.
int32_t ClockSeed() {
    const auto us = static_cast<uint64_t>(std::llround(Clock::nowEpochSeconds() * 1e6));
    return static_cast<int32_t>(static_cast<uint32_t>(us ^ (us >> 32)));
}

}  // namespace

Engine::Engine() : scheduler_(std::make_unique<Scheduler>()) {
    if (g_engine) Log::error("a second Engine was created; the newest one is used");
    g_engine = this;
    Time::reset();
    Random::Global().InitState(ClockSeed());
    // The accumulator is shared by the whole process, so time left over from an earlier engine
    // must not trigger a fixed step in this one.
    g_fixedAccumulator = 0;
    sceneRoot_.reset(new GameObject("<scene>"));
    persistentRoot_.reset(new GameObject("<persistent>"));
    for (auto* r : {sceneRoot_.get(), persistentRoot_.get()}) {
        r->hiddenRoot_ = true;
        r->activeInHierarchy_ = true;
    }
}

Engine::~Engine() {
    // Destroy everything with notifications, then free.
    sceneRoot_->DestroyChildren();
    persistentRoot_->DestroyChildren();
    freeComponents_.clear();
    freeObjects_.clear();
    // The scheduler has to outlast the destruction above, because retiring components stop their
    // routines and delayed calls through Engine::Get.
    scheduler_.reset();
    sceneRoot_.reset();
    persistentRoot_.reset();
    // A newer engine may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() { return *g_engine; }
bool Engine::Exists() { return g_engine != nullptr; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : scenes_) out.push_back(k);
    return out;
}

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::error("LoadScene: no scene is registered under the name '" + name + "'");
        return false;
    }
    // A second request before the end of the frame replaces the first, so one scene is loaded at
    // most.
    pendingScene_ = name;
    return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::error("LoadScene: no scene is registered under the name '" + name + "'");
        return false;
    }
    doLoadScene(name);
    return true;
}

void Engine::doLoadScene(const std::string& name) {
    // The name is empty before the first load, when there is no scene to announce as unloading.
    if (!activeScene_.empty()) sceneUnloading.Invoke(activeScene_);
    // Children of the persistent root are left alone and carry over into the next scene.
    sceneRoot_->DestroyChildren();
    activeScene_ = name;
    BeginConstruction();
    scenes_[name]();
    EndConstruction();
    sceneLoaded.Invoke(name);
}

void Engine::EndConstruction() {
    // Construction may nest, and only the outermost end delivers: from depth 2 the count drops to
    // 1 and returns here.
    if (--constructing_ > 0) return;
    constructing_ = 0;
    // Deliver creation notifications in tree order, scene first.
    std::vector<GameObject*> order;
    // Handlers below may create, move or destroy objects, so the walk is finished before any of
    // them runs.
    for (GameObject* root : {sceneRoot_.get(), persistentRoot_.get()})
        root->ForEachActiveDescendant([&](GameObject& o) { order.push_back(&o); });
    for (GameObject* o : order) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        // The size is read again on each pass because Awake or OnEnable may add components to this
        // object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Checked after Awake, which may have disabled the component, deactivated its object
            // or destroyed it.
            if (c->enabled_ && !c->enableDelivered_ && o->activeInHierarchy() && !c->destroyed()) {
                c->enableDelivered_ = true;
                c->OnEnable();
                QueueStart(c);
            }
        }
    }
}

GameObject* Engine::Find(std::string_view path) {
    for (GameObject* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (int i = 0; i < root->childCount(); ++i) {
            GameObject* c = root->child(i);
            if (c->name() != first) continue;
            // For "Canvas/Panel" the first part picks the root child and "Panel" is searched under
            // it. If that fails, the loop goes on to the next child of the same name.
            GameObject* hit = slash == std::string_view::npos ? c : c->Find(path.substr(slash + 1));
            if (hit) return hit;
        }
    }
    return nullptr;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool activeOnly) {
    for (GameObject* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        if (activeOnly) root->ForEachActiveDescendant(fn);
        else root->ForEachDescendant(fn);
    }
}

int Engine::AddHook(Phase phase, std::function<void()> fn, int order) {
    auto& list = hooks_[static_cast<int>(phase)];
    // Hooks and due sources draw from the same counter, so an id is never shared between them.
    int id = nextHookId_++;
    list.push_back({id, order, std::move(fn)});
    // The sort is stable, so hooks with equal order run in the order they were added.
    std::stable_sort(list.begin(), list.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return id;
}

void Engine::RemoveHook(int id) {
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h.id == id) h.fn = nullptr;
}

void Engine::runHooks(Phase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].fn) {
            // The hook may add hooks, which can reallocate the list, or remove itself. Running a
            // copy keeps the callable alive until it returns.
            auto fn = list[i].fn;
            fn();
        }
    std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void Engine::QueueFree(std::unique_ptr<GameObject> o) { freeObjects_.push_back(std::move(o)); }
void Engine::QueueFree(std::unique_ptr<Component> c) { freeComponents_.push_back(std::move(c)); }

void Engine::QueueStart(Component* c) {
    // Start runs once in a component's life, and the queued flag keeps repeated enabling from
    // adding it twice.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(Ref<Component>(c));
}

void Engine::runStarts() {
    // Indexing lets components queued by a Start call be started in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again on its next enable
        c->started_ = true;
        // collectFrameCalls skips components that have not started, so the cached lists must be
        // rebuilt to take this one in.
        TreeChanges::Mark();
        c->Start();
    }
    startQueue_.clear();
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
// Most components (images, labels, canvases...) have no per-frame code; calling their empty
// Update three times a frame was most of a still screen's component cost. The bound address of a
// virtual tells whether the type overrides it (GCC's bound member pointer extension).
uint8_t Engine::frameCallsOf(Component& c) {
    struct Plain final : Component {
        std::unique_ptr<Component> Clone() const override { return nullptr; }
    };
    using Fn = void (*)(Component*);
    static Plain plain;
    static const Fn update = (Fn)(plain.*(&Component::Update));
    static const Fn late = (Fn)(plain.*(&Component::LateUpdate));
    static const Fn fixed = (Fn)(plain.*(&Component::FixedUpdate));
    // The known bit separates a type without overrides from one not yet examined, so each
    // component is inspected once. A type that overrides only Update gives 0x81.
    uint8_t calls = kFrameCallsKnown;
    if ((Fn)(c.*(&Component::Update)) != update) calls |= kUpdate;
    if ((Fn)(c.*(&Component::LateUpdate)) != late) calls |= kLateUpdate;
    if ((Fn)(c.*(&Component::FixedUpdate)) != fixed) calls |= kFixedUpdate;
    return calls;
}
#pragma GCC diagnostic pop
#else
// Without the extension every component is called in each phase, which costs empty calls but
// misses none.
uint8_t Engine::frameCallsOf(Component&) { return kFrameCallsKnown | kUpdate | kLateUpdate | kFixedUpdate; }
#endif

void Engine::collectFrameCalls(GameObject& o) {
    for (auto& owned : o.components_) {
        Component* c = owned.get();
        if (!c->started_ || !c->enabled_ || c->destroyed()) continue;
        if (!(c->frameCalls_ & kFrameCallsKnown)) c->frameCalls_ = frameCallsOf(*c);
        if (c->frameCalls_ & collectingCall_) collecting_->components.push_back(c);
    }
    for (auto& child : o.children_)
        if (child->activeInHierarchy_) collectFrameCalls(*child);
}

void Engine::runComponents(FrameCall which, void (*call)(Component&)) {
    CallList& list = callLists_[which == kUpdate ? 0 : which == kLateUpdate ? 1 : 2];
    if (list.treeVersion != TreeChanges::Count()) {
        list.components.clear();
        collecting_ = &list;
        collectingCall_ = which;
        collectFrameCalls(*sceneRoot_);
        collectFrameCalls(*persistentRoot_);
        list.treeVersion = TreeChanges::Count();
    }
    // A call may change the tree; the list is kept aside so nothing collects into it meanwhile.
    std::vector<Component*> batch;
    batch.swap(list.components);
    const uint64_t version = list.treeVersion;
    // No count matches this value in practice, so a nested run during the calls collects a fresh
    // list instead of using the emptied one.
    list.treeVersion = ~uint64_t{0};
    for (Component* c : batch)
        if (!c->destroyed() && c->isActiveAndEnabled()) call(*c);
    // The batch is put back only if the tree stayed unchanged and no nested run refilled the list;
    // otherwise the next run collects again.
    if (list.components.empty() && TreeChanges::Count() == version) {
        batch.swap(list.components);
        list.treeVersion = version;
    }
}

// Each created component hears it, in tree order; handlers may destroy others safely.
void Engine::broadcast(const std::function<void(Component&)>& call) {
    // Refs read as null once their component is destroyed, so a handler can destroy one that is
    // still waiting its turn.
    std::vector<Ref<Component>> all;
    ForEachObject([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->awoken_ && !c->destroyed()) all.emplace_back(c.get());
    });
    for (auto& r : all)
        if (Component* c = r.get()) call(*c);
}

double Engine::SecondsUntilDue() {
    if (frameRequested_ || !startQueue_.empty() || !pendingScene_.empty() || MainThread::HasPending()) return 0;
    // The argument is true only while scaled time advances, that is, unpaused and with a positive
    // time scale.
    double due = scheduler_->secondsUntilDue(!paused_ && Time::timeScale() > 0);
    for (auto& [id, fn] : dueSources_) {
        // Nothing can be sooner than now, so the remaining sources need not be asked.
        if (due <= 0) break;
        if (fn) due = std::min(due, fn());
    }
    return std::max(0.0, due);
}

int Engine::AddDueSource(std::function<double()> fn) {
    int id = nextHookId_++;
    dueSources_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::RemoveDueSource(int id) {
    std::erase_if(dueSources_, [id](const auto& s) { return s.first == id; });
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::NotifyLowMemory() {
    broadcast([](Component& c) { c.OnLowMemory(); });
}

void Engine::Tick(float realDelta) {
    Time::State& t = Time::state();
    if (realDelta < 0) realDelta = 0;
    t.frameCount++;
    frameRequested_ = false;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtime += realDelta;
    // The cap limits game time only. With a maximum of 0.25 and a scale of 1, a 2 second frame
    // adds 0.25 to time but 2 to unscaledTime.
    float dt = std::min(realDelta, t.maximumDeltaTime);
    t.deltaTime = paused_ ? 0.f : dt * t.timeScale;
    t.time += t.deltaTime;

    // Runs ahead of the starts, so components created by dispatched work can start in this frame.
    MainThread::RunPending();

    runStarts();
    if (t.fixedDeltaTime > 0) {
        // Leftover time carries over: with a 0.02 step, a 0.05 frame runs two steps and keeps
        // 0.01.
        g_fixedAccumulator += t.deltaTime;
        int steps = 0;
        float frameDelta = t.deltaTime;
        while (g_fixedAccumulator >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
            g_fixedAccumulator -= t.fixedDeltaTime;
            ++steps;
            t.inFixedStep = true;
            // Code in a fixed step reads the step length as its delta; the frame's own value is
            // put back afterwards for Update.
            t.deltaTime = t.fixedDeltaTime;
            runComponents(kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
            runHooks(Phase::FixedStep);
            t.inFixedStep = false;
            t.deltaTime = frameDelta;
        }
        // With a 0.02 step, a 0.25 frame runs 8 steps, or 0.16, and the other 0.09 is dropped.
        if (steps == kMaxFixedStepsPerFrame) g_fixedAccumulator = 0;  // don't spiral after a stall
    }

    runHooks(Phase::Input);
    // Fixed steps and input hooks may have queued more components, which must start before their
    // first Update.
    runStarts();
    runComponents(kUpdate, [](Component& c) { c.Update(); });
    scheduler_->tickRoutines(false);
    scheduler_->tickInvokes();
    runHooks(Phase::Animation);
    runComponents(kLateUpdate, [](Component& c) { c.LateUpdate(); });
    runHooks(Phase::Layout);
    runHooks(Phase::Draw);
    endOfFrame();
}

void Engine::endOfFrame() {
    scheduler_->tickRoutines(true);
    runHooks(Phase::EndOfFrame);
    freeComponents_.clear();
    freeObjects_.clear();
    if (!pendingScene_.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call made by the builder or a sceneLoaded handler
        // survives until the next frame's end.
        name.swap(pendingScene_);
        doLoadScene(name);
        // Frees what was queued while the scenes changed, instead of holding it for another frame.
        freeComponents_.clear();
        freeObjects_.clear();
    }
}

}  // namespace engine
