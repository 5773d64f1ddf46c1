#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "tools/BotPlanner.h"

namespace engine {
class Button;
class HeadlessRunner;
class Transform;
}  // namespace engine

namespace dice {

// Plays whole games headless through the same touches a player makes: it drags each piece onto the
// board, turns pairs by tapping them, closes panels and tutorials, and answers the end-game panel by
// giving up, which starts the next game. It is the workload of the long-running tests and benchmarks.
class Bot {
public:
    static constexpr int kSide = BotPlanner::kSide;
    // A game that makes no progress for this many frames (a minute of game time) is reported stuck.
    static constexpr int kStuckFrames = 3600;

    using Levels = BotPlanner::Levels;
    using Piece = BotPlanner::Piece;
    using Move = BotPlanner::Move;
    using Placement = BotPlanner::Placement;

    struct GameResult {
        int score = 0;
        int moves = 0;
        int64_t frames = 0;
        int undos = 0;
        int bombs = 0;
    };

    static constexpr int kCompletedGroupValue = BotPlanner::kCompletedGroupValue;
    // With this few free tiles and no group to complete, the power-ups are worth a charge.
    static constexpr int kNearlyFullFreeTiles = 3;

    explicit Bot(engine::HeadlessRunner& runner) : runner_(runner) {}

    // From whatever state the scene is in (menu, play, a panel) to the end of one game and the start of
    // the next; nothing when the game stopped making progress.
    std::optional<GameResult> PlayGame();

    static std::optional<Move> ChooseMove(const Levels& levels, const Piece& piece,
                                          const std::optional<Placement>& avoid = std::nullopt) {
        return BotPlanner::ChooseMove(levels, piece, avoid);
    }
    static std::optional<engine::Vector2> ChooseBombTarget(const Levels& levels, const Piece& piece) {
        return BotPlanner::ChooseBombTarget(levels, piece);
    }
    // What the planner is handed: the levels of Board::instance's tiles (a taken tile counts at least
    // level 1) and the piece resting in the holder.
    static Levels BoardLevels();
    static Piece HolderPiece(const engine::Transform& holder);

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
