/*
 * Reads the live board, holder and scene to tell whether the game is at rest and whether its dice
 * agree with its tiles. The checks build on each other: BoardStill rules out movement,
 * BoardMatchesItsDice compares tile records with the dice found by BoardDiceByTile, AtRest joins
 * both with a piece in the holder, and Settled adds the state of the game around them. Nothing
 * here changes the game, so the answers hold only for the moment of the call.
 */
#include "game/flow/FlowState.h"

#include <cmath>
#include <string_view>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/GameController.h"
#include "piece/PlayerControl.h"

namespace dice::testing {

DiceByTile BoardDiceByTile() {
    DiceByTile dice;
    if (!Board::instance) return dice;
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            // Only dice held by a merging tile are skipped; the tile a die stands on is not asked.
            if (!tile || tile->isMerging) continue;
            for (engine::Transform* child : tile->transform().children()) {
                engine::GameObject& die = child->gameObject();
                if (die.destroyPending() || !die.GetComponent<Dice>()) continue;
                const engine::Vector3 at = child->position();
                // The die is filed by its rounded position, not by the tile that holds it, so two
                // tiles' dice can share one entry. A die at x 2.4 counts for column 2, at 2.6 for
                // column 3.
                const long x = std::lround(at.x);
                const long y = std::lround(at.y);
                // Dice beyond the board are dropped here, as they would index outside the array;
                // DieOffItsTile is what notices them.
                if (x < 0 || y < 0 || x >= kBoardSide || y >= kBoardSide) continue;
                dice[static_cast<size_t>(x)][static_cast<size_t>(y)].push_back(&die);
            }
        }
    }
    return dice;
}

namespace {

// A die's centre is a tile's centre to within this, on each axis.
constexpr float kCentreTolerance = 0.05f;

bool BoardStill(const Board& board) {
    if (board.isMerging || !board.mergeStack.empty() || board.settlingDice > 0) return false;
    for (const auto& column : board.allTiles) {
        for (const auto& tile : column) {
            // A missing tile also counts as not still, which lets DieOffItsTile use each tile
            // without a null check.
            if (!tile || tile->isMerging) return false;
        }
    }
    return true;
}

}  // namespace

const engine::GameObject* DieOffItsTile() {
    const Board* board = Board::instance.get();
    if (!board || !BoardStill(*board)) return nullptr;
    for (const auto& column : board->allTiles) {
        for (const auto& tile : column) {
            for (const engine::Transform* child : tile->transform().children()) {
                if (child->gameObject().destroyPending() || !child->gameObject().GetComponent<Dice>())
                    continue;
                const engine::Vector3 at = child->position();
                // Being near a whole number is not enough, since -1 and kBoardSide are whole too,
                // hence the limits. On either axis 3.04 passes and 3.06 does not.
                const bool onACentre = std::abs(at.x - std::round(at.x)) < kCentreTolerance &&
                                       std::abs(at.y - std::round(at.y)) < kCentreTolerance &&
                                       at.x > -kCentreTolerance && at.y > -kCentreTolerance &&
                                       at.x < kBoardSide - 1 + kCentreTolerance &&
                                       at.y < kBoardSide - 1 + kCentreTolerance;
                if (!onACentre) return &child->gameObject();
            }
        }
    }
    return nullptr;
}

bool BoardMatchesItsDice() {
    if (!Board::instance) return false;
    const DiceByTile dice = BoardDiceByTile();
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const BackgroundTile* tile = Board::instance->TileAt(x, y);
            const std::vector<engine::GameObject*>& here =
                dice[static_cast<size_t>(x)][static_cast<size_t>(y)];
            // More than one die is refused first, so below this line the entry holds one die or
            // none and front() is reached only with one.
            if (!tile || here.size() > 1 || tile->isOccupied != (here.size() == 1)) return false;
            const int level = here.empty() ? 0 : here.front()->GetComponent<Dice>()->level;
            // A free tile must have level 0, so a level left behind on an emptied tile fails as
            // well.
            if (tile->tileLevel != level) return false;
        }
    }
    return true;
}

bool AtRest(const GameController& game) {
    const Board* board = Board::instance.get();
    // Stillness is checked before the dice are compared, because BoardDiceByTile leaves out
    // merging tiles and their records would not match.
    if (!board || !BoardStill(*board) || !game.playDicePos) return false;
    int pieceDice = 0;
    for (const engine::Transform* die : game.playDicePos->transform().children()) {
        if (!die->gameObject().destroyPending()) ++pieceDice;
    }
    return pieceDice > 0 && BoardMatchesItsDice();
}

bool Settled(const GameController& game, const engine::Scene& scene) {
    // The order matters: Board::instance is tested before its comboCount is read, and endGameUI
    // before it is asked whether it is active. The scene search and the board comparison run only
    // when the cheaper flags agree.
    return game.isGameStarted && !game.isGameStarting && !game.IsGameEnded() && !game.IsDestroyingDie() &&
           Board::instance && Board::instance->comboCount == 0 &&
           !(game.endGameUI && game.endGameUI->activeInHierarchy()) &&
           LiveObjectsNamed(scene, "Bomb").empty() && AtRest(game);
}

// The holder's grab area is off during a turn, a release and a fly-in; only the fly-in is neither.
bool PieceFlyingIn(const GameController& game) {
    const PlayerControl* control = PlayerControl::instance.get();
    // Asked before the control is needed, so a piece being spawned counts as flying in even with
    // no PlayerControl.
    if (game.isSpawningPlayDice) return true;
    if (!control) return false;
    const auto* grabArea = control->gameObject().GetComponent<engine::CircleCollider2D>();
    return grabArea && !grabArea->enabled() && !control->isRotating && !control->isDiceMoving;
}

std::vector<engine::GameObject*> LiveObjectsNamed(const engine::Scene& scene, const char* name) {
    std::vector<engine::GameObject*> found;
    for (const auto& object : scene.objects()) {
        if (object->name() == std::string_view(name) && !object->destroyPending() &&
            object->activeInHierarchy())
            found.push_back(object.get());
    }
    return found;
}

}  // namespace dice::testing
