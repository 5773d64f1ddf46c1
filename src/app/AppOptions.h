#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace dice {

// The command line of dicegame.
struct AppOptions {
    // Far above any phone or desktop screen; a headless frame of 8192 x 8192 is 256 MiB already, and
    // sides without a bound reached tens of gigabytes.
    static constexpr int kMaxScreenSide = 8192;
    static constexpr const char* kUsage =
        "usage: dicegame [--headless] [--data-dir DIR] [--seed N] [--assets DIR] [--frames N]\n"
        "                [--script FILE] [--dump FILE] [--screenshot FILE] [--size WxH] [--bot N]\n"
        "                [--ads local|none|fail|script]\n"
        "  --headless         run without a window on a fixed 1/60 s clock\n"
        "  --data-dir DIR     keep the player's data in DIR instead of the user's data folder\n"
        "  --seed N           seed the random generator (default: from the clock)\n"
        "  --assets DIR       read the built assets from DIR\n"
        "  --frames N         run N frames (headless: after the script), then stop\n"
        "  --script FILE      headless: run the JSON Lines script FILE (a regular file or a pipe)\n"
        "  --dump FILE        headless: write the state as JSON to FILE after the run\n"
        "  --screenshot FILE  headless: write the last frame as a PNG to FILE after the run\n"
        "  --size WxH         headless: screen size in pixels, each side 1 to 8192 (default 1080x1920)\n"
        "  --bot N            headless: let the bot play N whole games and print their figures\n"
        "  --ads MODE         advertisements: local (the game's own card, the default), none (never\n"
        "                     load), fail (every load fails), script (the script's \"ad\" steps decide)\n"
        "exit codes: 0 done, 1 failed at run time, 2 bad command line or script, 3 another game is open\n"
        "with the same data folder\n";

    bool help = false;
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    // Empty when no seed was given, which keeps "--seed 0" a real seed.
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> assets;
    // Zero is accepted here, unlike for the bot's game count, which must be at least 1.
    std::optional<int> frames;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dump;
    std::optional<std::filesystem::path> screenshot;
    std::optional<int> bot;
    // After a successful Parse this is one of local, none, fail or script.
    std::string ads = "local";
    // Parse lets through only a width and height above zero.
    int width = 1080;
    int height = 1920;

    // Nothing, with the reason in `error`, for an unknown flag, a missing or bad value, or a headless
    // flag without --headless.
    static std::optional<AppOptions> Parse(std::span<const char* const> args, std::string& error);
};

}  // namespace dice
