/*
 * Runs planned steps in order, a bounded block per call: the front step leaves the queue, makes
 * its loop, and that loop is called until it reports its end.
 */
#include "presentation/SynthJob.h"

#include <algorithm>
#include <utility>

namespace dice {

SynthJob::Loop SynthJob::InBlocks(size_t count, Body body) {
    return [count, body = std::move(body), next = size_t{0}]() mutable {
        // A count of 5000 runs as [0, 2048), [2048, 4096) and [4096, 5000); a count of 0 still
        // calls the body once, with an empty range.
        const size_t end = std::min(count, next + kBlockSamples);
        const bool more = body(next, end);
        next = end;
        return !more || next >= count;
    };
}

void SynthJob::Then(Step step) { steps_.push_back(std::move(step)); }

void SynthJob::Repeat(size_t count, Body body) {
    Then([count, body = std::move(body)] { return InBlocks(count, body); });
}

void SynthJob::Do(std::function<void()> action) {
    Then([action = std::move(action)] {
        action();
        return SynthJob::Loop{};
    });
}

bool SynthJob::RunBlock() {
    while (!current_) {
        if (steps_.empty()) return false;
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        current_ = step();
    }
    if (current_()) current_ = nullptr;
    return !done();
}

}  // namespace dice
