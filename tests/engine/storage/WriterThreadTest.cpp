// The saves' writer thread in the game's own program, held still by the slow-disk library: while no
// store can finish the game plays on, and its quit waits until every store has.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/DiskFiles.h"
#include "engine/storage/StorageTest.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

class WriterThreadTest : public StorageTest {
protected:
    // This process's environment, with the slow-disk library preloaded and its fsyncs off the main
    // thread waiting while `gate` exists.
    static std::vector<std::string> GatedEnvironment(const fs::path& gate) {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            if (!text.starts_with("LD_PRELOAD=") && !text.starts_with("ASAN_OPTIONS="))
                variables.push_back(text);
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The sanitizer's runtime would otherwise insist on coming first.
        variables.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                            "verify_asan_link_order=0");
        variables.push_back(std::string("LD_PRELOAD=") + DICE_SLOW_DISK_LIBRARY);
        variables.push_back("DICE_FSYNC_GATE=" + gate.string());
        return variables;
    }

    static pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& variables) {
        std::vector<char*> argv{const_cast<char*>(DICE_GAME_PROGRAM)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int failure =
            posix_spawn(&child, DICE_GAME_PROGRAM, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failure == 0 ? child : -1;
    }

    // The game files in the folder, temporary ones apart; the analytics log is appended by its own sink.
    static std::vector<std::string> Saves(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!DiskFiles::IsTemporaryName(name) && name != "analytics.jsonl") names.push_back(name);
        }
        return names;
    }

    static bool Holds(const fs::path& file, const std::string& text) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}).find(text) != std::string::npos;
    }
};

TEST_F(WriterThreadTest, PlayGoesOnWhileNoStoreCanFinishAndQuitWaitsForTheStores) {
    const fs::path gate = root_ / "gate";
    const fs::path data = root_ / "data";
    PutFile(gate, "");
    const pid_t child = Start({"--headless", "--bot", "1", "--seed", "3", "--data-dir", data.string()},
                              GatedEnvironment(gate));
    ASSERT_GT(child, 0);

    // The first score goal of the bot's game is passed after a few dozen moves, each of them saved. Not a
    // measure of speed: only a guard against waiting for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!Holds(data / "analytics.jsonl", "ScoreMark_01_Passed") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool played = Holds(data / "analytics.jsonl", "ScoreMark_01_Passed");
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    const std::vector<std::string> storedMeanwhile = Saves(data);

    fs::remove(gate);
    ASSERT_EQ(::waitpid(child, &status, 0) == child || ended == child, true);
    EXPECT_TRUE(played) << "the game plays on while its stores wait";
    EXPECT_EQ(ended, 0) << "the game does not leave before its stores are done";
    EXPECT_EQ(storedMeanwhile, std::vector<std::string>{}) << "no store finished while the disk held them";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* name : {"prefs.json", "ResumeSnapshot_commit.json", "ResumeBoard_save.json",
                             "UndoSnapshot_commit.json", "UndoBoard_save.json"}) {
        EXPECT_TRUE(fs::is_regular_file(data / name)) << name << " is stored at the quit";
    }
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_FALSE(DiskFiles::IsTemporaryName(entry.path().filename().string())) << entry.path();
    }
}

}  // namespace
}  // namespace engine
