#include "engine/core/IdleWork.h"

#include <vector>

namespace engine {

namespace {

std::vector<IdleWork::Job>& Jobs() {
    static std::vector<IdleWork::Job> jobs;
    return jobs;
}

}  // namespace

void IdleWork::Add(Job job) {
    if (job) Jobs().push_back(std::move(job));
}

void IdleWork::Step() {
    // Counted up front: a job added by a slice gets its first slice in the next step.
    std::vector<Job>& jobs = Jobs();
    const size_t count = jobs.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Job job = std::move(jobs[i]);
        if (job()) jobs[kept++] = std::move(job);
    }
    jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(kept),
               jobs.begin() + static_cast<std::ptrdiff_t>(count));
}

bool IdleWork::pending() { return !Jobs().empty(); }

}  // namespace engine
