/*
 * Pairs each suspended coroutine or pending named call with its component, and declares the
 * scheduler that ticks, stops and erases them.
 */
#pragma once
// Engine-internal bookkeeping of routines and delayed calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct RoutineRecord {
    uint64_t id = 0;
    // Dereferenced only after ownerRef reads non-null; otherwise it serves as an address to
    // compare.
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    // The scheduler destroys top; leaf is the innermost awaited child, the one resumed. They are
    // equal until a child is awaited.
    Routine::Handle top, leaf;
    long startFrame = 0;
    bool running = false, stopped = false, done = false;
};

struct InvokeRecord {
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    std::string method;
    double next = 0;
    float rate = -1;  // < 0: once
    bool cancelled = false;
};

struct Engine::Scheduler {
    std::vector<std::unique_ptr<RoutineRecord>> routines;
    std::vector<InvokeRecord> invokes;
    uint64_t nextId = 1;
    // Above zero while tickRoutines loops, when compact() must not erase.
    int ticking = 0;

    ~Scheduler();
    RoutineHandle start(Component* owner, Routine routine);
    void stop(uint64_t id);
    void stopAll(const Component* owner);
    void tickRoutines(bool endOfFrame);
    void tickInvokes();
    void cancelInvokes(const Component* owner, const std::string* method);
    bool isInvoking(const Component* owner, const std::string& method) const;
    // Real seconds until the next routine or delayed call is due (0: every frame).
    double secondsUntilDue(bool gameTimeRuns) const;

private:
    void stopWhere(const std::function<bool(const RoutineRecord&)>& match);
    void resume(RoutineRecord& r);
    bool ready(const RoutineRecord& r, bool endOfFrame) const;
    void compact();
};

}  // namespace engine
