#pragma once

#include <functional>

namespace engine {

// Work the first frame need not wait for, done a slice at a time in the spare moments after frames: the
// platform steps it beside the texture warm-up once a whole frame is on screen (headless, after every
// frame), so none of it delays what the player sees first. Each job keeps its slices short itself.
class IdleWork {
public:
    // Does one slice; false once the job has nothing left, and it is then dropped.
    using Job = std::function<bool()>;

    static void Add(Job job);
    // One slice of every job, in the order they were added.
    static void Step();
    static bool pending();
};

}  // namespace engine
