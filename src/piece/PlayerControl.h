#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/state/Touch.h"
#include "persistence/SaveType.h"
#include "piece/PieceHost.h"

namespace engine {
class CircleCollider2D;
}

namespace dice {

// Lives on the holder ("PlayDiceHolder"); the dice of the current piece are its children. One finger
// drags the piece onto the board, drops it there or lets it glide back, and a tap turns a pair.
class PlayerControl : public engine::Component {
public:
    static constexpr int kMaxPieceDice = 2;
    // Grab area radius while the piece rests, and while it is lifted (so a fast finger never loses it).
    static constexpr float kRestRadius = 1;
    static constexpr float kLiftedRadius = 10;
    // How far the finger must travel before the piece lifts; anything up to it is a tap.
    static constexpr float kLiftDistance = 0.1f;

    static inline engine::Ref<PlayerControl> instance;

    // The game controller as the piece sees it; assigned by the scene builder. Without it every touch is
    // ignored.
    engine::Ref<PieceHost> game;

    // Where a carried piece sits from the finger: nothing, or about a tile above it with the setting
    // "Piece above finger" on. The drop is decided by where the dice are, never by the finger.
    static engine::Vector2 CarryOffset();

    engine::Vector2 mousePos;
    bool isRotating = false;
    bool isPlacable = false;
    bool isDiceMoving = false;
    engine::Vector3 startMousePos;
    engine::Vector3 originalPos;
    std::array<engine::Vector3, kMaxPieceDice> originDicePos{};
    std::array<engine::Ref<engine::GameObject>, kMaxPieceDice> tempTile{};

    void OnTouchDown(engine::Touch eventData);
    void OnTouchDrag(engine::Touch eventData);
    void OnTouchUp(engine::Touch eventData);

    // Rebuild the piece from a save slot; the undo and resume flows start them on the game controller.
    engine::Routine UndoPlayDice();
    engine::Routine ResumePlayDice();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine MovingDice();
    engine::Routine RotateDice();
    engine::Routine ReleaseDice();
    engine::Routine RestorePlayDice(SaveType slot);

    // False, and nothing else, unless input is on, the holder holds a piece and the touch lies over its
    // grab area.
    bool HitTest(const engine::Touch& eventData, engine::Vector3& worldPoint) const;
    // Lifted by the finger and not yet let go.
    bool IsCarried() const;
    void ReturnCarriedPiece();
    void TestPlacement();
    void DropDice();
    void CreateRestoredDie(int level, const engine::Vector3& localPosition);

    engine::CircleCollider2D* grabArea() const;
    void SetGrabArea(bool enabled) const;
    void SetGrabRadius(float radius) const;
    int pieceDiceCount() const;
    engine::Transform& pieceDie(int index) const;
};

}  // namespace dice
