#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "piece/PlayerControl.h"
#include "tools/Bot.h"

namespace dice::testing {
namespace {

constexpr int kSide = 5;
// Whole games in the CI run (about a minute on two cores); DICE_SOAK_GAMES=N plays more.
constexpr int kDefaultGames = 25;
// The app is quit somewhere in this many frames after each launch: at a menu, mid-drag, mid-merge.
constexpr int kShortestLife = 30;
constexpr int kLongestLife = 2400;
// Ten seconds of play without a piece, while nothing else is going on, is an empty holder for good.
constexpr int kEmptyHolderFrames = 600;

int GamesToPlay() {
    const char* games = std::getenv("DICE_SOAK_GAMES");
    return games ? std::max(1, std::atoi(games)) : kDefaultGames;
}

bool Settled() {
    const GameController& game = *GameController::instance;
    const Board& board = *Board::instance;
    return !game.isGameStarting && !game.isSpawningPlayDice && !board.isMerging && board.mergeStack.empty() &&
           board.settlingDice == 0;
}

// The rules of a settled board: levels 0 to 6; a tile is taken exactly when a die sits on it, and then
// with that die's level; no three equal neighbours are left.
std::vector<std::string> BoardFaults() {
    std::vector<std::string> faults;
    const Board& board = *Board::instance;
    int dieLevel[kSide][kSide] = {};
    for (const auto& column : board.allTiles) {
        for (const auto& tile : column) {
            for (const engine::Transform* die : tile->transform().children()) {
                const engine::Vector3 at = die->position();
                const int x = static_cast<int>(std::lround(at.x));
                const int y = static_cast<int>(std::lround(at.y));
                const Dice* dice = die->gameObject().GetComponent<Dice>();
                if (x < 0 || y < 0 || x >= kSide || y >= kSide || !dice) {
                    faults.push_back("a die off the board");
                } else if (dieLevel[x][y] != 0) {
                    faults.push_back("two dice on one tile");
                } else {
                    dieLevel[x][y] = dice->level;
                }
            }
        }
    }
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const BackgroundTile& tile = *board.allTiles[x][y];
            const std::string name = tile.gameObject().name();
            if (tile.tileLevel < 0 || tile.tileLevel > 6)
                faults.push_back(name + " has level " + std::to_string(tile.tileLevel));
            if (tile.isOccupied != (dieLevel[x][y] != 0))
                faults.push_back(name + " taken without a die or free under one");
            if (tile.tileLevel != dieLevel[x][y]) faults.push_back(name + " has another level than its die");
        }
    }
    bool seen[kSide][kSide] = {};
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const int level = board.allTiles[x][y]->tileLevel;
            if (level == 0 || seen[x][y]) continue;
            int size = 0;
            std::queue<std::pair<int, int>> open;
            open.push({x, y});
            seen[x][y] = true;
            while (!open.empty()) {
                const auto [cx, cy] = open.front();
                open.pop();
                ++size;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = cx + dx;
                    const int ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || seen[nx][ny]) continue;
                    if (board.allTiles[nx][ny]->tileLevel != level) continue;
                    seen[nx][ny] = true;
                    open.push({nx, ny});
                }
            }
            if (size >= 3) faults.push_back(std::to_string(size) + " equal dice left together");
        }
    }
    return faults;
}

// The bot plays while the app is quit and launched again at random frames, each launch resuming the
// saved game when the menu offers it; the board's rules are checked whenever it settles after a move.
TEST(SoakTest, TheBotPlaysThroughRandomQuitsWithTheBoardsRulesIntact) {
    const int games = GamesToPlay();
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> life(kShortestLife, kLongestLife);
    GameFixture fixture({.launch = Launch::Returning, .seed = 11});
    int played = 0, moves = 0, launches = 1, resumes = 0, checks = 0, failures = 0;
    uint64_t quitAt = static_cast<uint64_t>(life(random));
    int emptyHolder = 0;
    bool moveToCheck = false;
    std::optional<Bot> bot(std::in_place, fixture.runner());
    Bot::GameResult result;

    while (played < games && failures < 10) {
        if (engine::Time::frameCount() >= quitAt) {
            fixture.Relaunch();
            ++launches;
            quitAt = static_cast<uint64_t>(life(random));
            bot.emplace(fixture.runner());
            fixture.Frames(1);
            const auto* resume = fixture.game().resumeBtn->GetComponent<engine::Button>();
            if (fixture.game().resumeBtn->activeInHierarchy() &&
                fixture.RunUntil([resume] { return resume->IsInteractable(); })) {
                ASSERT_TRUE(fixture.Tap("resumeBtn"));
                ++resumes;
                moveToCheck = true;
            }
            emptyHolder = 0;
            continue;
        }
        GameController& game = fixture.game();
        if (game.IsGameEnded()) {
            // Gives up at the full panel, which starts the next game.
            ASSERT_TRUE(bot->PlayGame()) << "the next game never started";
            ++played;
            bot.emplace(fixture.runner());
            continue;
        }
        const int before = result.moves;
        const Bot::Progress progress = bot->Step(result);
        ASSERT_NE(progress, Bot::Progress::Stuck) << "a tap found no button";
        if (result.moves != before) {
            ++moves;
            moveToCheck = true;
        }
        if (progress == Bot::Progress::Waited) fixture.Frames(1);
        if (moveToCheck && Settled()) {
            moveToCheck = false;
            ++checks;
            for (const std::string& fault : BoardFaults()) {
                ++failures;
                ADD_FAILURE() << "launch " << launches << ", frame " << engine::Time::frameCount() << ": "
                              << fault;
            }
        }
        const bool playing = game.isGameStarted && !game.IsGameEnded() && Settled();
        emptyHolder = playing && fixture.control().transform().childCount() == 0 ? emptyHolder + 1 : 0;
        if (emptyHolder > kEmptyHolderFrames) {
            ++failures;
            ADD_FAILURE() << "launch " << launches << ": the holder stayed empty during play";
            emptyHolder = 0;
        }
    }
    std::printf("soak: %d games, %d moves, %d launches, %d resumes, %d board checks, %d invariant failures\n",
                played, moves, launches, resumes, checks, failures);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(checks, games);
}

}  // namespace
}  // namespace dice::testing
