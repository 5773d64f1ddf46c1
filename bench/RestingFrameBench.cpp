#include <benchmark/benchmark.h>

#include "support/HeadlessGame.h"

namespace {

// A phone's screen of the main menu at rest, kept as a window keeps it: the whole cost of a frame that is
// recorded, compared with the one on screen and not drawn (drawn_frames tells how many were drawn).
void BM_RestingMenuFrame(benchmark::State& state) {
    benchsupport::HeadlessGame game;
    engine::HeadlessPlatform& platform = game.platform();
    platform.SetScreenSize(1170, 2532);
    platform.KeepScreen();
    // The opening board settles.
    game.runner().RunFrames(120);
    const int drawnBefore = platform.framesDrawn();
    for (auto _ : state) game.runner().RunFrames(1);
    state.counters["drawn_frames"] = platform.framesDrawn() - drawnBefore;
}
BENCHMARK(BM_RestingMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
