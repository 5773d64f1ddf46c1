#pragma once

#include <functional>

// Emscripten builds without -pthread have no threads: the job runs on the game's thread there.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define DICE_STORAGE_THREAD 1
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace engine {

// Runs one job on a thread of its own, so that the caller never waits for it: Wake asks for a run, and
// the wakes that come while it runs ask for one more run, not one each. Where there are no threads,
// Wake runs the job at once.
class BackgroundWorker {
public:
    explicit BackgroundWorker(std::function<void()> job) : job_(std::move(job)) {}
    // Lets a run asked for finish first.
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void Wake();
    // Until every run asked for has ended.
    void Wait();

private:
    std::function<void()> job_;
#ifdef DICE_STORAGE_THREAD
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool wanted_ = false;
    bool running_ = false;
    bool stopping_ = false;
    // Started at the first wake: most directories of the tests never write.
    std::thread thread_;
#endif
};

}  // namespace engine
