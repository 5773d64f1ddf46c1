#include <benchmark/benchmark.h>

#include <optional>

#include "support/HeadlessGame.h"
#include "tools/Bot.h"

namespace {

// One whole game per iteration, from the menu (or the previous game's end) to the next game's start,
// played through touches. The per-frame cost covers everything a frame does: the game, the engine,
// the bot and the save files written along the way.
void BM_BotGame(benchmark::State& state) {
    benchsupport::HeadlessGame game;
    dice::Bot bot(game.runner());
    int64_t frames = 0;
    int64_t moves = 0;
    int64_t games = 0;
    for (auto _ : state) {
        const std::optional<dice::Bot::GameResult> result = bot.PlayGame();
        if (!result) {
            state.SkipWithError("a game stopped making progress");
            break;
        }
        frames += result->frames;
        moves += result->moves;
        ++games;
    }
    if (games == 0) return;
    using benchmark::Counter;
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(games);
    state.counters["moves_per_game"] = static_cast<double>(moves) / static_cast<double>(games);
    // Seconds per frame, shown with its unit prefix (for example "42u" for 42 microseconds).
    state.counters["time_per_frame"] =
        Counter(static_cast<double>(frames), Counter::kIsRate | Counter::kInvert);
    state.counters["games_per_second"] = Counter(static_cast<double>(games), Counter::kIsRate);
}
// The target is an average over 100 games; fewer iterations give a quicker, rougher figure. Wall-clock
// time, since the saves wait on the disk rather than on the processor.
BENCHMARK(BM_BotGame)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

}  // namespace
