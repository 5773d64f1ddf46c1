#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "presentation/SoundRecipes.h"
#include "presentation/SynthJob.h"

// The making of the game's clips: all of it (what the scene's load used to pay before its first frame)
// and the longest single block, which bounds what one frame's slice can overrun its time by.
namespace {

using dice::SoundRecipes;
using dice::SynthJob;

void BM_EveryClipAtOnce(benchmark::State& state) {
    for (auto _ : state) {
        for (const SoundRecipes::Recipe& recipe : SoundRecipes::All()) {
            std::vector<float> samples;
            SynthJob job;
            recipe.plan(job, samples);
            while (job.RunBlock()) {
            }
            benchmark::DoNotOptimize(samples.data());
        }
    }
}
BENCHMARK(BM_EveryClipAtOnce)->Unit(benchmark::kMillisecond);

// Reported as counters: the longest block seen over all iterations, and the blocks a bank takes.
void BM_LongestBlock(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    double blocks = 0;
    for (auto _ : state) {
        blocks = 0;
        for (const SoundRecipes::Recipe& recipe : SoundRecipes::All()) {
            std::vector<float> samples;
            SynthJob job;
            recipe.plan(job, samples);
            for (bool more = true; more; ++blocks) {
                const Clock::time_point start = Clock::now();
                more = job.RunBlock();
                longest = std::max(longest,
                                   std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
        }
    }
    state.counters["longest_block_us"] = longest;
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_LongestBlock)->Unit(benchmark::kMillisecond);

}  // namespace
