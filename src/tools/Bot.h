#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

#include "board/BoardSize.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class HeadlessRunner;
}  // namespace engine

namespace dice {

// Plays whole games headless through the same touches a player makes: it drags each piece onto the
// board, turns pairs by tapping them, closes panels and tutorials, and answers the end-game panel by
// giving up, which starts the next game. It is the workload of the long-running tests and benchmarks.
class Bot {
public:
    static constexpr int kSide = kBoardSide;
    // A game that makes no progress for this many frames (a minute of game time) is reported stuck.
    static constexpr int kStuckFrames = 3600;

    // Tile levels by column and row, read from the board; 0 is a free tile (a lent tile counts as taken,
    // with its level). ChooseMove tries placements on this copy.
    using Levels = std::array<std::array<int, kSide>, kSide>;

    // The piece as it lies in the holder: one level, or two in child order with the pair's turn
    // (0 first die left, 1 top, 2 right, 3 bottom; each tap adds one).
    struct Piece {
        std::vector<int> levels;
        int turn = 0;
    };

    struct Move {
        // Where the holder's centre goes.
        engine::Vector2 target;
        // Taps before the drop.
        int taps = 0;
        // What the placement is worth; kCompletedGroupValue or more completes a group.
        int value = 0;
    };

    // Where a piece went: the holder's centre and the pair's turn there (0 for a single die).
    struct Placement {
        engine::Vector2 target;
        int turn = 0;
        bool operator==(const Placement&) const = default;
    };

    struct GameResult {
        int score = 0;
        int moves = 0;
        int64_t frames = 0;
        int undos = 0;
        int bombs = 0;
    };

    static constexpr int kCompletedGroupValue = 1000;
    // With this few free tiles and no group to complete, the power-ups are worth a charge.
    static constexpr int kNearlyFullFreeTiles = 3;

    explicit Bot(engine::HeadlessRunner& runner) : runner_(runner) {}

    // From whatever state the scene is in (menu, play, a panel) to the end of one game and the start of
    // the next; nothing when the game stopped making progress.
    std::optional<GameResult> PlayGame();

    // Completes a group of equal neighbours when it can (the bigger and higher the better), else takes
    // any free spot where the whole piece fits, next to equal dice if possible. Nothing when the piece
    // fits nowhere.
    // `avoid` is a placement that is not to be made again (one just taken back).
    static std::optional<Move> ChooseMove(const Levels& levels, const Piece& piece,
                                          const std::optional<Placement>& avoid = std::nullopt);
    // The die whose removal lets the piece complete a group, the best such group; nothing when no
    // single removal does.
    static std::optional<engine::Vector2> ChooseBombTarget(const Levels& levels, const Piece& piece);

    enum class Progress { Moved, Waited, Stuck };
    // One step of PlayGame short of an ended game: closes a tutorial or panel, starts a game from the
    // menu, or plays a move; Waited when nothing could be done now. For callers that watch the game
    // between moves.
    Progress Step(GameResult& result);

private:
    bool PieceReady() const;
    bool PlayMove(GameResult& result);
    // ChooseMove, steering clear of a placement just taken back unless nothing else fits or completes.
    std::optional<Move> BestMove(const Levels& levels, const Piece& piece) const;
    // On a nearly full board with no group to complete: takes back the last drop, or else blows up a
    // die that blocks a group, while the power-up is unlocked, charged and its button usable. False
    // when neither is used.
    bool UsePowerUp(GameResult& result);
    bool UseUndo();
    bool UseBomb(engine::Vector2 die);
    bool Tap(engine::Button& button);
    void WaitFrames(int count);
    // Runs frames until `done` holds; false when it still does not after kStuckFrames.
    bool WaitUntil(const std::function<bool()>& done);

    engine::HeadlessRunner& runner_;
    std::optional<Placement> lastDrop_;
    // A drop made right after an undo is not taken back in turn, so charges are not spent in a loop.
    bool lastDropRetried_ = false;
    std::optional<Placement> avoid_;
};

// Plays `games` whole games and prints one line per game ("game i: score S, moves M, frames F", plus
// ", errors E" when the game logged errors; the log capture is cleared before each game to count them),
// followed by "game i power-ups: undos U, bombs B" when it used any, then the totals, the power-ups used
// and the games per second. The scene must be loaded with the game and the save facades
// bound. Returns 0, or 1 when a game got stuck.
int RunBot(engine::HeadlessRunner& runner, int games, std::ostream& out);
int RunBot(engine::HeadlessRunner& runner, int games);

}  // namespace dice
