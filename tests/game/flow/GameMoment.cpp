/*
 * Captures a running game as plain numbers and puts such captures into words. Read fills one from
 * the board, the piece holder and the score fields; Text prints it whole, and Difference sets two
 * side by side, part by part, using the same list format. Two equal captures give an empty
 * Difference.
 */
#include "game/flow/GameMoment.h"

#include <sstream>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/GameController.h"

namespace dice::testing {
namespace {

template <class Levels>
std::string LevelsText(const Levels& levels) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < levels.size(); ++i) out << (i ? " " : "") << levels[i];
    out << "]";
    return out.str();
}

}  // namespace

GameMoment GameMoment::Read(const GameController& game) {
    GameMoment moment;
    if (Board::instance) {
        for (int x = 0; x < kBoardSide; ++x) {
            for (int y = 0; y < kBoardSide; ++y) {
                const BackgroundTile* tile = Board::instance->TileAt(x, y);
                // Tile (x, y) goes to entry x * kBoardSide + y: with a side of 5, tile (2, 3) is
                // entry 13. A missing tile reads -1, so it differs from one at level 0. Without a
                // board all entries stay 0.
                moment.board[static_cast<size_t>(x * kBoardSide + y)] = tile ? tile->tileLevel : -1;
            }
        }
    }
    if (game.playDicePos) {
        for (const engine::Transform* die : game.playDicePos->transform().children()) {
            // A die marked for destruction can still be a child of the holder; counting it would
            // make the piece look larger than it is.
            if (die->gameObject().destroyPending()) continue;
            const Dice* dice = die->gameObject().GetComponent<Dice>();
            // A child without a Dice still counts, as level 0.
            moment.piece.push_back(dice ? dice->level : 0);
        }
    }
    moment.score = game.GetLerpScore();
    moment.goal = game.scoreMark;
    moment.goalsPassed = game.scoreMarkCount;
    return moment;
}

std::string GameMoment::Text() const {
    return "board " + LevelsText(board) + ", piece " + LevelsText(piece) + ", score " +
           std::to_string(score) + ", goal " + std::to_string(goal) + " (" + std::to_string(goalsPassed) +
           " passed)";
}

std::string GameMoment::Difference(const GameMoment& other) const {
    std::ostringstream out;
    const auto part = [&out](const char* name, const std::string& mine, const std::string& theirs) {
        if (mine == theirs) return;
        // Nothing written yet means no separator, so "; " stands only between parts.
        if (out.tellp() > 0) out << "; ";
        out << name << " " << mine << " / " << theirs;
    };
    part("board", LevelsText(board), LevelsText(other.board));
    part("piece", LevelsText(piece), LevelsText(other.piece));
    part("score", std::to_string(score), std::to_string(other.score));
    part("goal", std::to_string(goal), std::to_string(other.goal));
    part("goals passed", std::to_string(goalsPassed), std::to_string(other.goalsPassed));
    return out.str();
}

}  // namespace dice::testing
