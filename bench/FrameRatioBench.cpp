#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "support/EmptyEngineScene.h"
#include "support/HeadlessGame.h"
#include "tools/Bot.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTurns = 5;
constexpr int kGamesPerTurn = 10;
constexpr int kEngineFramesPerTurn = 100000;

// A memory-backed folder where the machine has one, so the saves cost no disk.
std::filesystem::path MemoryFolder() {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    return std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double EngineFrameSeconds() {
    benchsupport::EmptyEngineScene scene;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kEngineFramesPerTurn; ++i) scene.Frame();
    return Seconds(Clock::now() - start) / kEngineFramesPerTurn;
}

// Wall-clock seconds per frame over whole games from the main menu on; nullopt if a game stalls.
std::optional<double> BotFrameSeconds(const std::filesystem::path& folder) {
    benchsupport::HeadlessGame game(folder);
    dice::Bot bot(game.runner());
    int64_t frames = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kGamesPerTurn; ++i) {
        const std::optional<dice::Bot::GameResult> result = bot.PlayGame();
        if (!result) return std::nullopt;
        frames += result->frames;
    }
    return Seconds(Clock::now() - start) / static_cast<double>(frames);
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The bot's frame with its saves in memory beside the empty engine frame: what the game costs over the
// engine's own. The two take turns, so both meet the same load on the machine, and each figure is the
// median of its turns.
void BM_BotFrameBesideEngineFrame(benchmark::State& state) {
    const std::filesystem::path folder = MemoryFolder();
    std::vector<double> bot;
    std::vector<double> engine;
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            engine.push_back(EngineFrameSeconds());
            const std::optional<double> botFrame = BotFrameSeconds(folder);
            if (!botFrame) {
                state.SkipWithError("a game stopped making progress");
                return;
            }
            bot.push_back(*botFrame);
        }
    }
    const double botFrame = Median(bot);
    const double engineFrame = Median(engine);
    state.counters["bot_frame_us"] = botFrame * 1e6;
    state.counters["engine_frame_us"] = engineFrame * 1e6;
    state.counters["ratio"] = botFrame / engineFrame;
    state.SetLabel("bot saves in " + folder.string());
}
BENCHMARK(BM_BotFrameBesideEngineFrame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
