#pragma once

#include "engine/math/Vector3.h"
#include "persistence/BoardGeometry.h"

namespace dice {

// Where the parts of the world sit. The tiles lie one unit apart at (0, 0) to (4, 4); the camera looks
// at a point a little below the board's centre, so the top bar has room above the board and the holder
// below it.
struct SceneLayout {
    static constexpr engine::Vector3 kCameraPosition{2, 1.6f, -10};
    static constexpr float kBoardMiddle = (kBoardSide - 1) / 2.0f;
    static constexpr engine::Vector3 kBoardCentre{kBoardMiddle, kBoardMiddle, 0};
    // Wide enough to show a rim around the tiles, narrow enough to fit the 9:21 view.
    static constexpr float kBoardFrameSize = kBoardSide + 0.4f;
    // The top bar stands on the frame's top edge, so on tall screens the spare room goes above it.
    static constexpr engine::Vector3 kBoardTopEdge{kBoardMiddle, kBoardCentre.y + kBoardFrameSize / 2, 0};
    // The holder rests here ("Rotate Dice"); a turned pair reaches one unit above and below it.
    static constexpr engine::Vector3 kRestPosition{2, -2.1f, 0};
    // The Undo and Bomb buttons stand left and right of the holder.
    static constexpr engine::Vector3 kUndoPoint{0.05f, -2.1f, 0};
    static constexpr engine::Vector3 kBombPoint{3.95f, -2.1f, 0};
};

}  // namespace dice
