#pragma once

#include <exception>
#include <utility>

#include "engine/routine/Coroutine.h"
#include "engine/routine/Wait.h"

namespace engine {

// A resumable procedure. Creating one runs nothing; Component::StartRoutine runs it up to its first
// wait and the frame loop resumes it after each wait. A routine that is never started is simply
// destroyed with its locals.
class Routine {
public:
    struct promise_type {
        Wait wait;
        uint64_t id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        void WaitForRoutine(uint64_t routineId) { wait = Wait::ForRoutine(routineId); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler, which destroys it when it ends or is stopped.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

}  // namespace engine
