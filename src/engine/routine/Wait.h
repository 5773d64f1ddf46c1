#pragma once

#include <cstdint>

#include "engine/routine/Coroutine.h"
#include "engine/state/EngineState.h"
#include "engine/time/Time.h"

namespace engine {

// What a suspended routine waits for. Waits for the next frame and for seconds never resume in the
// frame in which they were made, so a routine advances at most one step per frame from them.
struct Wait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Routine };

    Kind kind = Kind::None;
    uint64_t frame = 0;
    double until = 0;
    uint64_t routineId = 0;
    // For end-of-frame waits: the end-of-frame pass that may resume it (one made during that very pass
    // waits for the next frame's).
    uint64_t endOfFramePass = 0;

    static Wait ForRoutine(uint64_t id) { return {Kind::Routine, Time::frameCount(), 0, id, 0}; }

    // End-of-frame passes so far; the scheduler advances the count as each pass begins.
    static uint64_t& endOfFramePasses() { return EngineState::current().endOfFramePasses; }
};

namespace detail {

template <Wait::Kind K>
struct WaitAwaiter {
    double seconds = 0;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(coro::coroutine_handle<Promise> h) const noexcept {
        Wait& w = h.promise().wait;
        w = {};
        w.kind = K;
        w.frame = Time::frameCount();
        if constexpr (K == Wait::Kind::Seconds) w.until = Time::time() + seconds;
        if constexpr (K == Wait::Kind::RealSeconds) w.until = Time::realtimeSinceStartup() + seconds;
        if constexpr (K == Wait::Kind::EndOfFrame) w.endOfFramePass = Wait::endOfFramePasses();
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

inline detail::WaitAwaiter<Wait::Kind::NextFrame> NextFrame() { return {}; }
inline detail::WaitAwaiter<Wait::Kind::Seconds> WaitForSeconds(double seconds) { return {seconds}; }
inline detail::WaitAwaiter<Wait::Kind::RealSeconds> WaitForSecondsRealtime(double seconds) {
    return {seconds};
}
inline detail::WaitAwaiter<Wait::Kind::EndOfFrame> EndOfFrame() { return {}; }

}  // namespace engine
