/*
 * Runs coroutines in steps and owns them from Start until they end or are stopped. Start runs a
 * routine to its first wait; after that the timed and end-of-frame passes resume those whose wait
 * is due, and a routine waiting for another is resumed when that one completes. Ended entries are
 * only marked, and Compact removes them at the end of a pass, so indices hold while routines run.
 * Entries stay sorted by id, which the lookup depends on.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log/Assert.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
constexpr size_t kNotFound = static_cast<size_t>(-1);
}

// True for a suspended routine too; a default handle has no scheduler and gives false.
bool RoutineHandle::running() const { return scheduler_ && scheduler_->IsRunning(id_); }

RoutineScheduler::~RoutineScheduler() { Clear(); }

// The entry is stored before the first Resume, which looks it up by id. A routine that never waits
// has already ended when its handle is returned. An invalid routine gives an empty handle.
RoutineHandle RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    Routine::Handle handle = routine.Release();
    const uint64_t id = nextId_++;
    handle.promise().id = id;
    entries_.push_back({handle, owner, std::move(name), id});
    Resume(id);
    return {this, id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    const size_t index = IndexOf(handle.id());
    if (index != kNotFound) MarkStopped(index);
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
    // Every match is stopped, not just the first. Finishing an entry leaves it in the vector, so
    // the index stays right.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner == owner && entries_[i].name == name) MarkStopped(i);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner == owner) MarkStopped(i);
    }
}

// Destroys the coroutines without releasing those that wait for them. Finished entries not yet
// compacted have no handle and are skipped.
void RoutineScheduler::Clear() {
    for (Entry& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
    entries_.clear();
}

void RoutineScheduler::ResumeTimed() {
    // Routines started during the pass are appended past this count; Start has already run them to
    // their first wait.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference is not used after Resume, which may grow the vector and invalidate it.
        const Entry& e = entries_[i];
        if (!e.stopped && !e.running && Due(e.handle.promise().wait, false)) Resume(e.id);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Raised before the scan, so waits carrying a lower count become due. One that carries the new
    // count waits for the next pass.
    ++Wait::endOfFramePasses();
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.stopped && !e.running && Due(e.handle.promise().wait, true)) Resume(e.id);
    }
    Compact();
}

// Infinity means that no routine will become due through time alone.
double RoutineScheduler::SecondsUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (!e.stopped && !e.running) soonest = std::min(soonest, SecondsUntil(e.handle.promise().wait));
    }
    return soonest;
}

double RoutineScheduler::SecondsUntil(const Wait& wait) {
    switch (wait.kind) {
        case Wait::Kind::NextFrame:
        case Wait::Kind::EndOfFrame:
            return 0;
        case Wait::Kind::Seconds:
            // With game time standing still the wait never comes due by itself, and the division
            // below would be by zero.
            if (Time::timeScale() <= 0) break;
            // Converts game time to real time: 2 seconds left at a time scale of 0.5 take 4 real
            // seconds. An overdue wait gives 0.
            return std::max(0.0, (wait.until - Time::time()) / Time::timeScale());
        case Wait::Kind::RealSeconds:
            return std::max(0.0, wait.until - Time::realtimeSinceStartup());
        case Wait::Kind::None:
        case Wait::Kind::Routine:
            break;
    }
    return std::numeric_limits<double>::infinity();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const Entry* e = FindEntry(id);
    return e && !e->stopped;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) {
    const size_t index = IndexOf(id);
    return index == kNotFound ? nullptr : &entries_[index];
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
    const size_t index = IndexOf(id);
    return index == kNotFound ? nullptr : &entries_[index];
}

size_t RoutineScheduler::IndexOf(uint64_t id) const {
    // Binary search works because Start appends rising ids and Compact keeps the order.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t value) { return e.id < value; });
    if (it == entries_.end() || it->id != id) return kNotFound;
    return static_cast<size_t>(it - entries_.begin());
}

void RoutineScheduler::Resume(uint64_t id) {
    Entry* e = FindEntry(id);
    // A running routine must not be resumed again from inside itself, for instance when it
    // triggers a pass.
    if (!e || e->stopped || e->running) return;
    e->running = true;
    // Not const: <experimental/coroutine> (Emscripten) declares resume() non-const.
    Routine::Handle handle = e->handle;
    // While depth_ is above zero Compact does nothing, so a pass started from within a routine
    // cannot remove entries under an outer loop.
    ++depth_;
    handle.resume();
    --depth_;
    // The entry vector may have grown while the routine ran: look the entry up again.
    e = FindEntry(id);
    DICE_ASSERT(e, "routine " + std::to_string(id) + " lost its entry while it ran");
    e->running = false;
    // Stopped here means that the routine was stopped while it ran; it could not be destroyed
    // until it had suspended.
    if (handle.done() || e->stopped) {
        Finish(id);
        return;
    }
    const Wait& wait = handle.promise().wait;
    if (wait.kind == Wait::Kind::Routine) {
        // Lets Finish skip the search for waiters when nobody waits.
        if (Entry* awaited = FindEntry(wait.routineId)) awaited->awaited = true;
    }
}

void RoutineScheduler::MarkStopped(size_t index) {
    Entry& e = entries_[index];
    if (e.stopped) return;
    e.stopped = true;
    // A routine that stops itself finishes once it has suspended again (see Resume).
    if (!e.running) Finish(e.id);
}

void RoutineScheduler::Finish(uint64_t id) {
    Entry* e = FindEntry(id);
    DICE_ASSERT(e && e->handle, "routine " + std::to_string(id) + " finished twice or never started");
    // Both values are read before the coroutine is destroyed: done() needs a live handle, and it
    // tells completion from being stopped.
    const bool completed = e->handle.done();
    const bool awaited = e->awaited;
    e->handle.destroy();
    e->handle = {};
    // Set before the waiters are released, so they already see this routine as not running.
    e->stopped = true;
    needsCompaction_ = true;
    if (awaited) ReleaseWaiters(id, completed);
}

void RoutineScheduler::ReleaseWaiters(uint64_t id, bool completed) {
    // Entries are in start order, so the waiters resume in the order they were started. Ids, not
    // indices: a resumed waiter may start routines and grow the vector.
    std::vector<uint64_t> waiters;
    for (const Entry& e : entries_) {
        if (e.stopped || e.running || !e.handle) continue;
        const Wait& wait = e.handle.promise().wait;
        if (wait.kind == Wait::Kind::Routine && wait.routineId == id) waiters.push_back(e.id);
    }
    for (uint64_t waiterId : waiters) {
        Entry* waiter = FindEntry(waiterId);
        // An earlier waiter in this list may have stopped this one, or caused it to move on to a
        // different wait, so its state is checked again.
        if (!waiter || waiter->stopped) continue;
        Wait& wait = waiter->handle.promise().wait;
        if (wait.kind != Wait::Kind::Routine || wait.routineId != id) continue;
        if (completed) {
            Resume(waiterId);
        } else {
            // A stopped routine still releases its callers, but at the next timed pass rather than
            // from inside whatever code stopped it.
            wait = {};
            wait.kind = Wait::Kind::NextFrame;
            // Frame 0 counts as earlier once the frame count is above zero, so the next timed pass
            // takes it, even one in the current frame.
            wait.frame = 0;
        }
    }
}

// Timed waits need both a later frame and their time: a wait of zero seconds made in frame 7 is
// not due before frame 8. Waits for a routine are never due here, as ReleaseWaiters handles them.
bool RoutineScheduler::Due(const Wait& wait, bool endOfFramePass) const {
    const bool laterFrame = wait.frame < Time::frameCount();
    switch (wait.kind) {
        case Wait::Kind::NextFrame:
            return !endOfFramePass && laterFrame;
        case Wait::Kind::Seconds:
            return !endOfFramePass && laterFrame && Time::time() >= wait.until;
        case Wait::Kind::RealSeconds:
            return !endOfFramePass && laterFrame && Time::realtimeSinceStartup() >= wait.until;
        case Wait::Kind::EndOfFrame:
            return endOfFramePass && wait.endOfFramePass < Wait::endOfFramePasses();
        case Wait::Kind::None:
        case Wait::Kind::Routine:
            return false;
    }
    return false;
}

void RoutineScheduler::Compact() {
    // When called too deep the flag stays set, so a later pass does the removal.
    if (!needsCompaction_ || depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
    needsCompaction_ = false;
}

}  // namespace engine
