#pragma once
// Timed sequences as C++20 coroutines, owned by a component:
//   Routine Blink() { co_await wait(0.5f); ...; co_await nextFrame(); }
// A started routine runs at once up to its first wait.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Component;
struct RoutineRecord;

enum class WaitKind { None, Scaled, Realtime, NextFrame, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> parent;
        RoutineRecord* record = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a child: the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Identifies a started routine for StopRoutine; 0 means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// --- awaitables ---
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

WaitAwaiter wait(float scaledSeconds);
WaitAwaiter waitRealtime(float seconds);
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
// GCC 12 can destroy a non-trivial temporary inside a co_await expression twice: keep the
// predicate's captures trivially destructible (pointers, numbers), never a shared_ptr.
WaitAwaiter until(std::function<bool()> predicate);

}  // namespace engine
