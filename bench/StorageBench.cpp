// What the saves cost a frame: a flush on a working disk and while a store keeps failing (every flush
// tries it again, so a failing disk must not make frames slow), and the longest frame of a whole game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "../tests/support/TempDir.h"
#include "engine/log/Log.h"
#include "engine/state/EngineScope.h"
#include "engine/storage/DataDirectory.h"
#include "support/HeadlessGame.h"
#include "tools/Bot.h"

namespace {

namespace fs = std::filesystem;

const std::string kBoard(1026, '0');

// A data folder of its own and a quiet engine state of its own: the failing stores below log on purpose.
class Folder : public testsupport::TempDir {
public:
    Folder() : TempDir("dice-bench") { engine::Log::SetConsoleEnabled(false); }

private:
    engine::EngineScope engine_;
};

void SaveMove(engine::DataDirectory& data, int move) {
    data.WriteAtFrameEnd("board_save.json", kBoard);
    data.WriteAtFrameEnd("dice_save.json", "[]");
    data.WriteAtFrameEnd("score_save.json", "[\n{\"score\":" + std::to_string(move) + "}]");
}

// A move's three snapshot files through their commit record; with `recordBlocked` a folder stands in the
// record's place, so the set waits in memory at every flush.
void FlushMoves(benchmark::State& state, bool recordBlocked) {
    Folder folder;
    engine::DataDirectory data(folder.path());
    data.Open();
    data.CommitTogether("set_commit.json", {"board_save.json", "dice_save.json", "score_save.json"});
    if (recordBlocked) fs::create_directories(folder.path() / "set_commit.json" / "inside");
    int move = 0;
    for (auto _ : state) {
        SaveMove(data, ++move);
        data.Flush();
    }
}

// As on a working disk.
void BM_FlushOfAMove(benchmark::State& state) { FlushMoves(state, false); }
BENCHMARK(BM_FlushOfAMove);

void BM_FlushOfAMoveWhoseRecordCannotBeStored(benchmark::State& state) { FlushMoves(state, true); }
BENCHMARK(BM_FlushOfAMoveWhoseRecordCannotBeStored);

// A frame without a move while that set waits: the flush only tries it again.
void BM_IdleFlushWhileASetWaits(benchmark::State& state) {
    Folder folder;
    engine::DataDirectory data(folder.path());
    data.Open();
    data.CommitTogether("set_commit.json", {"board_save.json", "dice_save.json", "score_save.json"});
    fs::create_directories(folder.path() / "set_commit.json" / "inside");
    SaveMove(data, 1);
    for (auto _ : state) data.Flush();
}
BENCHMARK(BM_IdleFlushWhileASetWaits);

// A frame of a game whose folder is unusable (memory-only mode): the flush probes the folder.
void BM_IdleFlushInMemoryOnlyMode(benchmark::State& state) {
    Folder folder;
    const fs::path file = folder.path() / "file";
    { std::ofstream(file) << "a file where the folder should be"; }
    engine::DataDirectory data(file / "data");
    data.Open();
    SaveMove(data, 1);
    for (auto _ : state) data.Flush();
}
BENCHMARK(BM_IdleFlushInMemoryOnlyMode);

// Whole bot games, each frame timed from the end of the one before (the bot's touches included): the
// longest is the stutter a player would feel. scripts/figures runs it with the slow-disk library
// preloaded, where a frame that waited for the disk would take tens of milliseconds.
void BM_LongestFrameOfPlay(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    benchsupport::HeadlessGame game;
    dice::Bot bot(game.runner());
    Clock::duration longest{};
    Clock::time_point last = Clock::now();
    game.runner().SetFrameListener([&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
    });
    for (auto _ : state) {
        last = Clock::now();
        if (!bot.PlayGame()) {
            state.SkipWithError("a game stopped making progress");
            break;
        }
    }
    state.counters["longest_frame_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}
BENCHMARK(BM_LongestFrameOfPlay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What whole bot games store, per game: with the frame ends waiting for their stores every frame's
// changes are written (as on a disk that keeps up with play); without, batches that come while the
// writer works are stored together.
void BM_StoresPerGame(benchmark::State& state) {
    benchsupport::HeadlessGame game;
    game.data().SetFrameEndWaits(state.range(0) != 0);
    dice::Bot bot(game.runner());
    engine::DataDirectory::FlushAll();
    const engine::DataDirectory::DiskWrites before = game.data().diskWrites();
    int64_t games = 0;
    for (auto _ : state) {
        if (!bot.PlayGame()) {
            state.SkipWithError("a game stopped making progress");
            break;
        }
        ++games;
    }
    engine::DataDirectory::FlushAll();
    const engine::DataDirectory::DiskWrites after = game.data().diskWrites();
    const double played = static_cast<double>(games ? games : 1);
    state.counters["files_per_game"] = (after.files - before.files) / played;
    state.counters["fsyncs_per_game"] = (after.syncs - before.syncs) / played;
}
BENCHMARK(BM_StoresPerGame)
    ->ArgName("frame_end_waits")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
