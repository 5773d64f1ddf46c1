#pragma once

#include "board/GameHost.h"
#include "engine/math/Vector3.h"
#include "input/InputGate.h"

namespace dice {

// The game as the play piece sees it: the input gate its touches obey, the flag that keeps the next
// piece out of reach while it is dealt, and the calls a drag and a drop make upward. The game
// controller is the one host; the piece never includes it.
class PieceHost : public GameHost {
public:
    // From a drop until the next piece has flown in: the piece cannot be taken, nor Undo or Bomb pressed.
    bool isSpawningPlayDice = false;

    virtual const InputGate& inputGate() const = 0;
    // Shows marker `index` over the free tile at `pos`; hides every marker.
    virtual void PlayPlacableDiceAnim(engine::Vector3 pos, int index) = 0;
    virtual void StopPlacableDiceAnim() = 0;
    // Writes the undo slots: the board, the piece and the score as they are before a drop.
    virtual void SaveJsonUndo() = 0;
};

}  // namespace dice
