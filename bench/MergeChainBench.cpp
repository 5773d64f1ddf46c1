#include <benchmark/benchmark.h>

#include <array>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/core/Scene.h"
#include "game/GameController.h"
#include "persistence/SaveManager.h"
#include "support/HeadlessGame.h"

namespace {

using Levels = std::array<std::array<int, 5>, 5>;

// 24 dice: three ones in the bottom row collect on (2, 0) and merge into a two, which gathers the pair of
// twos above it into a three, which gathers the pair of threes beside it into a four. The other dice
// alternate 4, 5, 6 so that none of them joins in; (4, 4) stays free.
Levels ChainBoard() {
    Levels levels{};
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) levels[x][y] = 4 + (x + 2 * y) % 3;
    }
    levels[0][0] = levels[1][0] = levels[2][0] = 1;
    levels[2][1] = levels[2][2] = 2;
    levels[3][0] = levels[3][1] = 3;
    levels[4][4] = 0;
    return levels;
}

// Empties the board and lays the chain board out again the way a restore does, which queues its merges.
void LayOut(benchsupport::HeadlessGame& game, const Levels& levels) {
    dice::Board& board = *dice::Board::instance;
    for (auto& column : board.allTiles) {
        for (auto& tile : column) {
            tile->tileLevel = 0;
            tile->isOccupied = false;
            tile->finalTile = nullptr;
            engine::Transform& t = tile->transform();
            for (int i = 0; i < t.childCount(); ++i) tile->scene().Destroy(&t.GetChild(i)->gameObject());
        }
    }
    game.runner().RunFrames(1);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) board.allTiles[x][y]->tileLevel = levels[x][y];
    }
    board.SpawnDice(dice::SaveType::ResumeBoard);
}

void StartGame(benchsupport::HeadlessGame& game) {
    game.runner().RunFrames(60);  // the opening board settles behind the menu
    dice::GameController::instance->StartGame("New");
    game.runner().RunFrames(60);
}

// One headless frame while the merge queue works through a chain on a 24-tile board. Each chain runs for
// a fixed stretch of frames, longer than its three merges take; laying the board out again is not timed.
void BM_MergeChainFrame(benchmark::State& state) {
    constexpr int kFramesPerChain = 110;
    benchsupport::HeadlessGame game;
    StartGame(game);
    const Levels levels = ChainBoard();
    int framesLeft = 0;
    int chainEndLevel = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            chainEndLevel = dice::Board::instance->allTiles[2][0]->tileLevel;
            LayOut(game, levels);
            framesLeft = kFramesPerChain;
            state.ResumeTiming();
        }
        game.runner().RunFrames(1);
        --framesLeft;
    }
    // 4 when the last full chain ran all three merges: shows the benchmark measures what it claims.
    state.counters["chain_end_level"] = chainEndLevel;
}
BENCHMARK(BM_MergeChainFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The game controller asks every frame whether the undo slot holds a save.
void BM_UndoSlotCheck(benchmark::State& state) {
    benchsupport::HeadlessGame game;
    StartGame(game);
    dice::GameController::instance->SaveJsonUndo();
    for (auto _ : state) benchmark::DoNotOptimize(dice::SaveManager::CheckJson());
}
BENCHMARK(BM_UndoSlotCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
