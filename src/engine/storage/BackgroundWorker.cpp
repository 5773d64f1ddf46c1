/*
 * Passes wake requests to a lazily started thread through mutex-guarded flags, or runs the job
 * inline where there are no threads.
 */
#include "engine/storage/BackgroundWorker.h"

namespace engine {

#ifdef DICE_STORAGE_THREAD

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWorker::Wake() {
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    changed_.notify_all();
}

void BackgroundWorker::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !wanted_ && !running_; });
}

void BackgroundWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return wanted_ || stopping_; });
        // Testing wanted_ rather than stopping_ lets a run already asked for happen before the
        // thread exits.
        if (!wanted_) return;
        // Cleared before the job starts, so a Wake during it brings one more run.
        wanted_ = false;
        running_ = true;
        lock.unlock();
        job_();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

#else

BackgroundWorker::~BackgroundWorker() = default;

void BackgroundWorker::Wake() { job_(); }

// Wake returns only after the job has run, so nothing is pending here.
void BackgroundWorker::Wait() {}

#endif

}  // namespace engine
