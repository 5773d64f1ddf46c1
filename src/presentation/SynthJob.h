#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace dice {

// The making of one clip as a queue of steps that can stop after any block of samples and go on in a
// later frame. Each loop keeps its running state (phase, level, noise) in its own closure, so the
// samples come out the same however the work is cut.
class SynthJob {
public:
    // The most samples of one loop a block runs.
    static constexpr size_t kBlockSamples = 2048;

    // Runs the next block of a loop; true when the loop has finished.
    using Loop = std::function<bool()>;
    // Makes a step's loop when its turn comes, so it sees the sizes the steps before it left. An empty
    // loop is a step already done.
    using Step = std::function<Loop()>;
    // Runs samples [begin, end) of a loop; false when the rest of it would add nothing.
    using Body = std::function<bool(size_t begin, size_t end)>;

    // A loop over samples [0, count), kBlockSamples at a time.
    static Loop InBlocks(size_t count, Body body);

    void Then(Step step);
    // A loop whose length is known when it is planned.
    void Repeat(size_t count, Body body);
    // A step too small to be cut (sizing a buffer, a short fade).
    void Do(std::function<void()> action);

    // One block of the step in progress; false once every step is done.
    bool RunBlock();
    bool done() const { return !current_ && steps_.empty(); }

private:
    std::deque<Step> steps_;
    Loop current_;
};

}  // namespace dice
