/*
 * Runs coroutines and delayed calls for components from ticks. A wait stores its kind and deadline
 * in the coroutine's promise, and a tick resumes the record's leaf once ready() agrees. Awaiting
 * another routine makes that child the leaf, and its end hands control back to the parent within
 * the same resume. Stopping a routine that is executing only flags it; its frame is destroyed
 * after it suspends, and records leave the vector only when no routine tick is looping over it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        // The leaf moves back before the parent runs, so the parent's next wait is the one ready()
        // looks at.
        if (p.record) p.record->leaf = p.parent;
        return p.parent;
    }
    // The frame is still in use here, so only a flag is set; Scheduler::resume destroys it once
    // control is back there.
    if (p.record) p.record->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    Log::error("a routine ended with an exception; it is stopped");
    if (record) record->stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = handle_.promise();
    child.parent = awaiting;
    // Waits inside the child reach the scheduler through the shared record, and later ticks resume
    // the child rather than its caller.
    child.record = awaiting.promise().record;
    if (child.record) child.record->leaf = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.kind = kind;
    p.predicate = std::move(predicate);
    switch (kind) {
        case WaitKind::Scaled: p.until = Time::timeAsDouble() + seconds; break;
        case WaitKind::Realtime: p.until = Time::unscaledTimeAsDouble() + seconds; break;
        default: p.until = 0; break;
    }
    if (p.record) p.record->startFrame = Time::frameCount();
}

WaitAwaiter wait(float s) { return {WaitKind::Scaled, s, nullptr}; }
WaitAwaiter waitRealtime(float s) { return {WaitKind::Realtime, s, nullptr}; }
WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, nullptr}; }
WaitAwaiter until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }

// --- scheduler ---

Engine::Scheduler::~Scheduler() {
    for (auto& r : routines)
        if (r->top) r->top.destroy();
}

RoutineHandle Engine::Scheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextId++;
    rec->owner = owner;
    rec->ownerRef = owner;
    rec->top = rec->leaf = h;
    h.promise().record = rec.get();
    // The record sits behind a unique_ptr, so this reference holds even if the routine starts
    // others and the vector grows.
    RoutineRecord& r = *rec;
    routines.push_back(std::move(rec));
    uint64_t id = r.id;
    resume(r);  // runs at once up to its first wait
    return {id};
}

void Engine::Scheduler::resume(RoutineRecord& r) {
    // While set, stopWhere will not destroy the executing frame and compact will not erase its
    // record.
    r.running = true;
    r.leaf.resume();
    r.running = false;
    if ((r.done || r.stopped) && r.top) {
        r.top.destroy();
        r.top = r.leaf = {};
        r.done = true;
    }
}

bool Engine::Scheduler::ready(const RoutineRecord& r, bool endOfFrame) const {
    if (!r.leaf) return false;
    const auto& p = r.leaf.promise();
    if (endOfFrame) return p.kind == WaitKind::EndOfFrame;
    if (p.kind == WaitKind::EndOfFrame) return false;
    // A wait(0) begun in frame 10 meets its deadline at once but resumes in frame 11 at the
    // earliest.
    if (Time::frameCount() <= r.startFrame) return false;  // never in the frame it waited
    switch (p.kind) {
        case WaitKind::Scaled: return Time::timeAsDouble() >= p.until;
        case WaitKind::Realtime: return Time::unscaledTimeAsDouble() >= p.until;
        case WaitKind::NextFrame: return true;
        case WaitKind::Until: return !p.predicate || p.predicate();
        default: return true;
    }
}

void Engine::Scheduler::tickRoutines(bool endOfFrame) {
    ++ticking;
    // Routines started during this loop land past n and wait for a later tick; ticking keeps
    // compact() from shifting the indexes.
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines[i];
        if (r.done || r.stopped) continue;
        if (!r.ownerRef) {  // owner destroyed
            r.stopped = true;
            continue;
        }
        // An inactive owner pauses its routines without moving their deadlines, so an overdue wait
        // can resume on the first tick after reactivation.
        if (!r.owner->gameObject() || !r.owner->gameObject()->activeInHierarchy()) continue;
        if (ready(r, endOfFrame)) resume(r);
    }
    --ticking;
    compact();
}

void Engine::Scheduler::stopWhere(const std::function<bool(const RoutineRecord&)>& match) {
    for (auto& r : routines)
        if (!r->done && match(*r)) {
            r->stopped = true;
            // A running routine is destroyed when it suspends (see resume).
            if (!r->running && r->top) {
                r->top.destroy();
                r->top = r->leaf = {};
                r->done = true;
            }
        }
    compact();
}

void Engine::Scheduler::stop(uint64_t id) {
    stopWhere([id](const RoutineRecord& r) { return r.id == id; });
}

void Engine::Scheduler::stopAll(const Component* owner) {
    stopWhere([owner](const RoutineRecord& r) { return r.owner == owner; });
}

void Engine::Scheduler::compact() {
    if (ticking) return;
    std::erase_if(routines, [](const std::unique_ptr<RoutineRecord>& r) { return r->done && !r->running; });
}

void Engine::Scheduler::tickInvokes() {
    double now = Time::timeAsDouble();
    // HandleMessage may add invokes and reallocate the vector, so entries are reached by index,
    // the name is copied, and new entries wait for the next tick.
    size_t n = invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes[i].cancelled || now < invokes[i].next) continue;
        Component* owner = invokes[i].owner.get();
        if (!owner) {
            invokes[i].cancelled = true;
            continue;
        }
        std::string method = invokes[i].method;
        // The next time counts from the old due time, not from now: due at 1.0 with rate 0.5 and
        // called at 1.2, it is next due at 1.5. A single call is cancelled before it runs, so
        // isInvoking no longer counts it inside the call.
        if (invokes[i].rate >= 0)
            invokes[i].next += invokes[i].rate > 0 ? invokes[i].rate : Time::deltaTime();
        else
            invokes[i].cancelled = true;
        if (!owner->HandleMessage(method, {}))
            Log::warning("Invoke: '" + method + "' is not a method of the component on '" +
                         (owner->gameObject() ? owner->gameObject()->name() : std::string("?")) + "'");
    }
    std::erase_if(invokes, [](const InvokeRecord& r) { return r.cancelled; });
}

// A null method matches each call of the owner. Entries are only flagged, so cancelling from
// inside a running invoke leaves the indexes in tickInvokes intact.
void Engine::Scheduler::cancelInvokes(const Component* owner, const std::string* method) {
    for (auto& r : invokes)
        if (r.ownerRaw == owner && (!method || r.method == *method)) r.cancelled = true;
}

double Engine::Scheduler::secondsUntilDue(bool gameTimeRuns) const {
    const double scale = Time::timeScale();
    // Turns game seconds into real ones: 2 left at scale 0.5 gives 4. With game time halted, such
    // a wait never brings the due time closer.
    auto scaledWait = [&](double until) {
        return gameTimeRuns ? (until - Time::timeAsDouble()) / scale : Engine::kNothingDue;
    };
    double due = Engine::kNothingDue;
    for (auto& r : routines) {
        if (r->done || r->stopped || !r->leaf || !r->ownerRef) continue;
        if (!r->owner->gameObject() || !r->owner->gameObject()->activeInHierarchy()) continue;
        const auto& p = r->leaf.promise();
        switch (p.kind) {
            case WaitKind::Scaled: due = std::min(due, scaledWait(p.until)); break;
            case WaitKind::Realtime: due = std::min(due, p.until - Time::unscaledTimeAsDouble()); break;
            default: return 0;  // next frame, end of frame, a condition: looked at every frame
        }
    }
    for (auto& i : invokes)
        if (!i.cancelled && i.owner) due = std::min(due, i.rate == 0 ? 0.0 : scaledWait(i.next));
    return due;
}

bool Engine::Scheduler::isInvoking(const Component* owner, const std::string& method) const {
    for (auto& r : invokes)
        if (r.ownerRaw == owner && !r.cancelled && r.method == method) return true;
    return false;
}

}  // namespace engine
