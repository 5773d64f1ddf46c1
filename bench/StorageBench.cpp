// What a frame's flush costs while a store keeps failing: every flush tries it again, so a failing disk
// must not make frames slow.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/state/EngineScope.h"
#include "engine/storage/DataDirectory.h"

namespace {

namespace fs = std::filesystem;

const std::string kBoard(1026, '0');

// A data folder of its own under the system's temporary folder, removed afterwards, on a quiet engine
// state of its own.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "dice-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : "";
        engine::Log::SetConsoleEnabled(false);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    engine::EngineScope engine_;
    fs::path path_;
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

}  // namespace
