#pragma once
// Resumable routines as C++20 coroutines.
//
//   Routine Blink() {
//       for (;;) { Toggle(); co_await Wait::Seconds(0.5f); }
//   }
//   auto h = StartRoutine(Blink());   // runs at once up to its first wait
//
// A routine is hosted by a behaviour: it ends when stopped by handle, when its host stops all of its
// routines, or when the host's object is destroyed or deactivated; disabling the behaviour alone does
// not end it. A wait never ends in the frame it began, so even Wait::Seconds(0) yields once.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace Engine {

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, Condition, FixedStep, Routine };

// Returned by StartRoutine; names one running routine. A default handle names none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;           // Seconds, RealSeconds: how long, measured from the suspension
    std::function<bool()> until;  // Condition: resume once this reads true
    uint64_t routine = 0;         // Routine: the id waited for
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = o._h;
            o._h = {};
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Gives the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = _h;
        _h = {};
        return h;
    }

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

namespace Wait {

struct Awaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

// Scaled seconds: stands still while the time scale is 0.
inline Awaiter Seconds(float s) {
    return {{WaitKind::Seconds, s, {}, 0}};
}
// Real seconds: goes on while the game is paused.
inline Awaiter RealSeconds(float s) {
    return {{WaitKind::RealSeconds, s, {}, 0}};
}
inline Awaiter NextFrame() {
    return {{WaitKind::NextFrame, 0, {}, 0}};
}
// Checked once per frame, after the frame ticks.
inline Awaiter Until(std::function<bool()> condition) {
    return {{WaitKind::Condition, 0, std::move(condition), 0}};
}
inline Awaiter While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
}
// Resumes right after the next physics step.
inline Awaiter FixedStep() {
    return {{WaitKind::FixedStep, 0, {}, 0}};
}
// Resumes once the given routine has ended.
inline Awaiter For(RoutineHandle h) {
    return {{WaitKind::Routine, 0, {}, h.id}};
}

}  // namespace Wait
}  // namespace Engine
