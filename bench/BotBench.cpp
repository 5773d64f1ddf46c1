#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/random/Random.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "input/Bot.h"
#include "persistence/PlayerInfo.h"
#include "scene/GameRunner.h"
#include "scene/GameScene.h"
#include "scene/GameStorage.h"

namespace {

// The game as `dicegame --headless` runs it, over a fresh data folder under the temporary directory
// (TMPDIR decides the file system, and with it the cost of the saves' fsync).
class HeadlessGame {
public:
    HeadlessGame() : root_(MakeFolder()), data_(root_), preferences_(data_) {
        engine::Log::SetConsoleEnabled(false);
        engine::Time::Reset();
        engine::Random::InitState(1);
        data_.Open();
        preferences_.Load();
        dice::GameStorage::Bind(data_, preferences_);
        // A returning player: the bot starts from the main menu, as most launches do.
        dice::PlayerInfo::SetFirstOpen(0);
        scene_.SetBuilder(dice::BuildGameScene);
        scene_.Load();
        runner_.emplace(scene_, platform_);
        dice::RegisterGameRunner(*runner_);
    }
    ~HeadlessGame() {
        runner_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        engine::Log::SetConsoleEnabled(true);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::HeadlessRunner& runner() { return *runner_; }

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dice-bot-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        return pattern;
    }

    std::filesystem::path root_;
    engine::DataDirectory data_;
    engine::PreferenceStore preferences_;
    engine::HeadlessPlatform platform_;
    engine::Scene scene_;
    std::optional<engine::HeadlessRunner> runner_;
};

// One whole game per iteration, from the menu (or the previous game's end) to the next game's start,
// played through touches. The per-frame cost covers everything a frame does: the game, the engine,
// the bot and the save files written along the way.
void BM_BotGame(benchmark::State& state) {
    HeadlessGame game;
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
