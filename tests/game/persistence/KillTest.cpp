// The game killed at random moments of play: a child process plays bot games over a data folder of its
// own and is sent SIGKILL after a random delay; the folder it leaves is then launched again in this
// process. After every kill each file must be whole, the resume and undo snapshots must each be one the
// game really committed (board, piece and score of one moment), and a resumed game must be playable. CI runs
// DICE_KILLS (200 by default) kills; set it higher for a longer hunt.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/storage/DataDirectory.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/SaveFormat.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"
#include "tools/Bot.h"

namespace dice::testing {
namespace {

namespace fs = std::filesystem;

using Snapshot =
    std::tuple<std::optional<std::string>, std::optional<std::string>, std::optional<std::string>>;

Snapshot ReadSnapshot(const engine::DataDirectory& data) {
    return {data.Read(SaveManager::FileName(SaveType::ResumeBoard)),
            data.Read(SaveManager::FileName(SaveType::ResumeDice)),
            data.Read(SaveManager::FileName(SaveType::ResumeScore))};
}

Snapshot ReadUndoSnapshot(const engine::DataDirectory& data) {
    return {data.Read(SaveManager::FileName(SaveType::UndoBoard)),
            data.Read(SaveManager::FileName(SaveType::UndoPlayDice)),
            data.Read(SaveManager::FileName(SaveType::UndoScore))};
}

// Each of the two tests below makes half of them, so that ctest can run them side by side.
int KillsWanted() {
    const char* wanted = std::getenv("DICE_KILLS");
    return (wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 200) / 2;
}

// Every resume and undo snapshot one whole bot game commits, and how long the game took.
struct Committed {
    std::set<Snapshot> resume;
    std::set<Snapshot> undo;

    void Add(const engine::DataDirectory& data) {
        resume.insert(ReadSnapshot(data));
        undo.insert(ReadUndoSnapshot(data));
    }
};

struct Reference {
    Committed committed;
    std::chrono::duration<double> duration{};
};

Reference PlayReference(std::uint32_t seed) {
    Reference reference;
    GameFixture fixture({.launch = Launch::Returning, .seed = seed});
    reference.committed.Add(fixture.data());
    fixture.data().SetWriteListener([&] { reference.committed.Add(fixture.data()); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Bot(fixture.runner()).PlayGame().has_value());
    reference.duration = std::chrono::steady_clock::now() - start;
    return reference;
}

// The child: the same game as the reference, over its own folder, whose path goes up the pipe.
[[noreturn]] void PlayUntilKilled(std::uint32_t seed, int pipe) {
    GameFixture fixture({.launch = Launch::Returning, .seed = seed});
    const std::string path = fixture.dataPath().string() + "\n";
    if (::write(pipe, path.data(), path.size()) != static_cast<ssize_t>(path.size())) ::_exit(3);
    ::close(pipe);
    Bot(fixture.runner()).PlayGame();
    ::_exit(0);
}

struct Outcome {
    bool killed = false;
    std::string fault;  // empty when the folder passed every check
};

bool Parses(const std::string& name, const std::string& text) {
    if (name == "prefs.json") return nlohmann::json::parse(text, nullptr, false).is_object();
    if (text.empty()) return true;
    std::string damage;
    if (name.starts_with("UndoBoard") || name.starts_with("ResumeBoard") ||
        name.starts_with("ContinueBoard")) {
        return SaveFormat::ParseBoard(text, damage).has_value();
    }
    if (name.starts_with("UndoPlayDice") || name.starts_with("ResumeDice")) {
        return SaveFormat::ParsePlayDice(text, damage).has_value();
    }
    if (name.starts_with("UndoScore") || name.starts_with("ResumeScore")) {
        return SaveFormat::ParseScore(text, damage).has_value();
    }
    return nlohmann::json::parse(text, nullptr, false).is_object();
}

std::vector<int> BoardLevels(const Board& board) {
    std::vector<int> levels;
    for (const auto& column : board.allTiles) {
        for (const auto& tile : column) levels.push_back(tile->tileLevel);
    }
    return levels;
}

// Launches the killed folder again and tells what is wrong with it, if anything.
std::string Inspect(const fs::path& killed, const Committed& committed) {
    GameFixture fixture({.launch = Launch::Returning, .seed = 1});
    engine::DataDirectory::FlushAll();
    for (const auto& entry : fs::directory_iterator(killed)) {
        fs::copy_file(entry.path(), fixture.dataPath() / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    fixture.Relaunch();
    for (const auto& entry : fs::directory_iterator(fixture.dataPath())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos) return "a temporary file is left: " + name;
        const std::optional<std::string> text = fixture.data().Read(name);
        if (!text || !Parses(name, *text)) return name + " is not whole";
    }
    const Snapshot snapshot = ReadSnapshot(fixture.data());
    if (!committed.resume.contains(snapshot)) return "mixed: the resume files are from different moments";
    if (!committed.undo.contains(ReadUndoSnapshot(fixture.data()))) {
        return "mixed: the undo files are from different moments";
    }

    fixture.Frames(1);
    GameController& game = fixture.game();
    if (!game.resumeBtn->activeSelf()) {
        return std::get<0>(snapshot).value_or("").empty() ? "" : "a whole snapshot is not offered";
    }
    const auto* resume = game.resumeBtn->GetComponent<engine::Button>();
    if (!fixture.RunUntil([&] { return resume->IsInteractable(); }) || !fixture.Tap("resumeBtn")) {
        return "the resume button never works";
    }
    const auto settled = [&] {
        const Board& board = fixture.board();
        return game.playDicePos->transform().childCount() > 0 && !board.isMerging &&
               board.mergeStack.empty() && !game.isSpawningPlayDice;
    };
    if (!fixture.RunUntil(settled)) return "stuck: the resumed game has no piece";
    std::vector<int> saved;
    std::string damage;
    const auto tiles = SaveFormat::ParseBoard(*std::get<0>(snapshot), damage);
    for (const TileInfo& tile : *tiles) saved.push_back(tile.tileLevel);
    if (BoardLevels(fixture.board()) != saved) return "the resumed board is not the saved one";
    return "";
}

Outcome KillOnce(std::uint32_t seed, std::chrono::duration<double> delay, const Committed& committed) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        PlayUntilKilled(seed, pipe[1]);
    }
    ::close(pipe[1]);
    std::string path;
    char c = 0;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') path += c;
    ::close(pipe[0]);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && !path.empty();
    if (outcome.killed) outcome.fault = Inspect(path, committed);
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
    return outcome;
}

// A kill, unlike a power cut, leaves the file system's cache in place, so the folders may as well live
// in memory: the flushes then cost nothing and the kills land among many more moves.
class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tmp = std::getenv("TMPDIR")) savedTmp_ = tmp;
        if (fs::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    }
    void TearDown() override {
        if (savedTmp_) {
            ::setenv("TMPDIR", savedTmp_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // Kills children playing these seeds' games at random moments and inspects every folder left.
    void KillAndInspect(std::initializer_list<std::uint32_t> seeds);

    std::optional<std::string> savedTmp_;
};

void KillTest::KillAndInspect(std::initializer_list<std::uint32_t> seeds) {
    std::map<std::uint32_t, Reference> references;
    for (std::uint32_t seed : seeds) references[seed] = PlayReference(seed);
    std::mt19937 random(*seeds.begin());
    const int wanted = KillsWanted();
    int kills = 0;
    int tries = 0;
    std::map<std::string, int> faults;
    while (kills < wanted && tries < wanted * 3) {
        const std::uint32_t seed = *(seeds.begin() + tries++ % seeds.size());
        Reference& reference = references[seed];
        std::uniform_real_distribution<double> at(0, reference.duration.count() * 0.9);
        const Outcome outcome =
            KillOnce(seed, std::chrono::duration<double>(at(random)), reference.committed);
        // A child that finished first ran faster than the reference did: the machine was busier then
        // (a parallel test run), so later kills aim earlier.
        if (!outcome.killed) {
            reference.duration *= 0.8;
            continue;
        }
        ++kills;
        if (!outcome.fault.empty()) ++faults[outcome.fault];
    }
    int faulty = 0;
    for (const auto& [fault, count] : faults) faulty += count;
    std::cout << "kills " << kills << " (" << tries << " tries), faulty resumes " << faulty << "\n";
    EXPECT_EQ(kills, wanted) << "the child finished too often before its kill";
    for (const auto& [fault, count] : faults) ADD_FAILURE() << count << " kills: " << fault;
}

TEST_F(KillTest, EveryKillLeavesWholeFilesAndOneMomentThatResumes) { KillAndInspect({3, 8}); }

TEST_F(KillTest, EveryKillOfOtherGamesLeavesWholeFilesAndOneMomentThatResumes) { KillAndInspect({21, 34}); }

}  // namespace
}  // namespace dice::testing
