// The game's program started as a player or a script starts it: its exit code, what it says on stderr,
// and what it leaves in the data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The exit codes the README and the usage text give.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitAlreadyOpen = 3;

struct Outcome {
    int code = -1;
    std::string errors;
};

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameProgramTest : public ::testing::Test {
protected:
    // Runs dicegame with these arguments to its end; its stderr is kept, its stdout dropped.
    Outcome Launch(const std::vector<std::string>& args) {
        const fs::path errors = temp_.path() / "stderr.txt";
        std::vector<char*> argv{const_cast<char*>(DICE_GAME_PROGRAM)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        Outcome outcome;
        const int failure = posix_spawn(&child, DICE_GAME_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) {
            ADD_FAILURE() << "could not start " << DICE_GAME_PROGRAM;
            return outcome;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.errors = Text(errors);
        return outcome;
    }

    testsupport::TempDir temp_{"dice-program"};
};

TEST_F(GameProgramTest, AScreenSizePastItsBoundIsAUsageError) {
    struct Case {
        const char* size;
        int code;
    };
    const Case cases[] = {
        {"8192x8192", kExitOk},      {"1x1", kExitOk},
        {"8193x1920", kExitUsage},   {"1080x8193", kExitUsage},
        {"46341x46341", kExitUsage}, {"0x1920", kExitUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // --help stops right after the command line is read.
        const Outcome outcome = Launch({"--headless", "--size", c.size, "--help"});
        EXPECT_EQ(outcome.code, c.code) << outcome.errors;
        if (c.code == kExitUsage) {
            EXPECT_EQ(
                outcome.errors.rfind("dicegame: --size has a bad value \"" + std::string(c.size) + "\"\n", 0),
                0u)
                << outcome.errors;
            EXPECT_NE(outcome.errors.find("each side 1 to 8192"), std::string::npos)
                << "the usage says the bound";
        }
    }
}

// A folder's files and their times, to tell whether anything touched them.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Contents(const fs::path& folder) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> contents;
    for (const fs::path& file : fs::directory_iterator(folder)) {
        contents[file.filename().string()] = {Text(file), fs::last_write_time(file)};
    }
    return contents;
}

// Two games on one folder replaced each other's preferences, and the second removed the first one's
// temporary files mid-write. The second now leaves at once, saying why, and the folder is as it was.
TEST_F(GameProgramTest, ASecondGameOnAFolderInUseLeavesTouchingNothing) {
    const fs::path folder = temp_.path() / "data";
    const std::vector<std::string> play = {"--headless", "--data-dir", folder.string(), "--seed", "3",
                                           "--frames",   "90"};
    ASSERT_EQ(Launch(play).code, kExitOk) << "a game's files to keep";
    // A save of the first game under way.
    const fs::path writing = folder / "prefs.json.tmp-1-1";
    std::ofstream(writing) << "{";

    // The first game: a child that opens the folder as the game does and waits to be killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        engine::Log::SetConsoleEnabled(false);
        engine::DataDirectory data(folder);
        data.Open();
        (void)!::write(ready[1], "\n", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);

    const auto before = Contents(folder);
    const Outcome second = Launch(play);
    EXPECT_EQ(second.code, kExitAlreadyOpen) << second.errors;
    EXPECT_NE(second.errors.find("[error] The game is already open with the data folder " + folder.string() +
                                 "; close it before starting another\n"),
              std::string::npos)
        << second.errors;
    EXPECT_EQ(Contents(folder), before) << "no file written, removed or touched";

    // The kernel lets the folder go with the process, however it ends.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    const Outcome third = Launch(play);
    EXPECT_EQ(third.code, kExitOk) << third.errors;
    EXPECT_FALSE(fs::exists(writing)) << "the folder's keeper removes what a crash left";
}

}  // namespace
