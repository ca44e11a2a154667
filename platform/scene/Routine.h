#pragma once

#include "platform/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace rg {

struct RoutineFrame;

// A timed routine: a coroutine owned by a component that waits in game time.
//   co_await WaitSeconds(3);   co_await NextFrame();   co_await WaitUntil([&] { return done; });
//   co_await OtherRoutine();   (runs the other routine to its end first)
class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine from another routine runs it as a nested step.
    bool await_ready() const noexcept { return !_h; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}

private:
    Handle _h;
};

// Identifies a started routine so it can be stopped; 0 is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Waits the given seconds of scaled game time (forever while the time scale is 0).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the condition holds; it is tested once per frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace rg
