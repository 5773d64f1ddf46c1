#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Component;

// Runs the routines of one scene. Entries stay in start order, which is the order in which routines
// resuming in the same pass run. Waiting costs no allocation: a pass walks the entries in place.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, std::string name, Routine routine);
    void Stop(RoutineHandle handle);
    void Stop(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    void Clear();

    // Frame phase 5: routines waiting for the next frame, scaled or real seconds.
    void ResumeTimed();
    // Frame phase 8: routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    // Real seconds until the first routine resumes from a wait: 0 when one waits for the next frame or
    // its end, infinity when none waits for anything but another routine or time scaled to a standstill.
    double SecondsUntilDue() const;

    bool IsRunning(uint64_t id) const;
    size_t count() const;

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::string name;
        uint64_t id = 0;
        // Whether some routine has suspended on this one (it may since have stopped or moved on).
        bool awaited = false;
        bool stopped = false;
        bool running = false;
    };

    Entry* FindEntry(uint64_t id);
    const Entry* FindEntry(uint64_t id) const;
    size_t IndexOf(uint64_t id) const;
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    void MarkStopped(size_t index);
    void ReleaseWaiters(uint64_t id, bool completed);
    bool Due(const Wait& wait, bool endOfFramePass) const;
    static double SecondsUntil(const Wait& wait);
    void Compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
