#pragma once

#include <span>
#include <utility>

#include "app/AppOptions.h"
#include "app/GameEntry.h"

namespace dice {

// Starts the game from the command line: on the desktop (or in the browser) in a window, or headless
// for scripts, dumps and screenshots. Run returns the process exit code: 0, 1 for a failure at run
// time (no display, a file that cannot be written), 2 for a bad command line or script, 3 when another
// game is open with the same data folder.
class App {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitUsage = 2;
    static constexpr int kExitAlreadyOpen = 3;
    static constexpr const char* kNoDisplay =
        "No display available: run headless, e.g. dicegame --headless --frames 120 --screenshot shot.png";

    explicit App(GameEntry game) : game_(std::move(game)) {}

    // The arguments after the program name.
    int Run(std::span<const char* const> args);

private:
    struct Session;

    int RunDesktop(Session& session, const AppOptions& options);
    int RunHeadless(Session& session, const AppOptions& options);

    GameEntry game_;
};

}  // namespace dice
