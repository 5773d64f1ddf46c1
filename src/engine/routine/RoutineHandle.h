#pragma once

#include <cstdint>

#include "engine/routine/Coroutine.h"

namespace engine {

class RoutineScheduler;

// Names a started routine. Awaiting it from another routine resumes the caller, in the same frame,
// once the awaited routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, uint64_t id) : scheduler_(scheduler), id_(id) {}

    uint64_t id() const { return id_; }
    bool running() const;
    explicit operator bool() const { return running(); }

    bool await_ready() const { return !running(); }
    template <class Promise>
    void await_suspend(coro::coroutine_handle<Promise> caller) const {
        caller.promise().WaitForRoutine(id_);
    }
    void await_resume() const {}

private:
    RoutineScheduler* scheduler_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
