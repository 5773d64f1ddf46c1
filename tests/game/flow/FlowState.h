#pragma once

#include <array>
#include <vector>

#include "persistence/BoardGeometry.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dice {
class GameController;
}

namespace dice::testing {

// The board's dice by the tile their centre stands on, by column and row. The dice of a merge under way
// are left out: a merge slides its dice onto one tile on purpose.
using DiceByTile = std::array<std::array<std::vector<engine::GameObject*>, kBoardSide>, kBoardSide>;
DiceByTile BoardDiceByTile();

// With no merge queued or running and no die settling, every board die stands at a tile's centre; the
// first that does not, if any.
const engine::GameObject* DieOffItsTile();

// Every tile taken exactly when one die stands on it, and then with that die's level. A restore fails
// it between emptying the tiles and making their dice again.
bool BoardMatchesItsDice();

// The board and the piece at rest, as a restore or a resume leaves them: the board matches its dice, no
// merge is queued or running, no die is settling and a piece is in the holder (it may still be flying
// in).
bool AtRest(const GameController& game);

// At rest in a game under way, with nothing about to change the board, the piece or the score: no
// opening, no end, no destruction, no chain still to be counted and no continue's panel or bomb. A
// resume must bring back what was last seen so, once the piece has flown in.
bool Settled(const GameController& game, const engine::Scene& scene);

// The next piece is still flying into the holder: the game saves its moment once it is in.
bool PieceFlyingIn(const GameController& game);

// The active objects of that name that are not on their way out.
std::vector<engine::GameObject*> LiveObjectsNamed(const engine::Scene& scene, const char* name);

}  // namespace dice::testing
