#pragma once

#include <functional>

namespace engine {

// Work the first frame need not wait for, done a slice at a time in the spare moments after frames: the
// platform steps it once a whole frame is on screen, in the frames where the texture warm-up made no
// texture (headless: after every frame but the first), so none of it delays what the player sees first
// or piles onto a frame already busy. Each job keeps its slices short itself.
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
