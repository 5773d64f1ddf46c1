#include "piece/PlayerControl.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "input/TouchManager.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "piece/HolderLayout.h"
#include "presentation/SoundManager.h"

namespace dice {
namespace {

using engine::Vector3;

constexpr Vector3 kLiftedScale{1.15f, 1.15f, 1.15f};
constexpr Vector3 kLiftStep{0, 0.2f, 0};
constexpr float kLiftSeconds = 0.1f;
constexpr const char* kLiftRoutine = "MovingDice";
constexpr float kReturnSeconds = 0.1f;
constexpr engine::Tween::Ease kMotionEase = engine::Tween::Ease::Share(0.2f);
constexpr float kTurnLegSeconds = 0.03f;
constexpr float kTurnFactor = 0.3f;
constexpr double kSpawnDelay = 0.2;
// A lifted piece is drawn over the score ribbon and the buttons it crosses.
constexpr int kLiftedBodyOrder = engine::SceneRenderer::kAboveOverlayOrder;
// With "Piece above finger" on, the carried piece floats about a tile above the touch point.
constexpr engine::Vector2 kAboveFinger{0, 1.1f};

// One row of the quarter turn: a die recognised by one coordinate cuts across `corner` to `end`.
struct TurnRow {
    bool byX;
    float value;
    Vector3 corner;
    Vector3 end;
};

// Tried in order, first match wins; each takes (x, y) to (y, -x) around the holder's centre.
constexpr std::array<TurnRow, 4> kTurnRows{{
    {true, -kPairHalfSpan, {-kPairHalfSpan, kPairHalfSpan, 0}, {0, kPairHalfSpan, 0}},
    {true, kPairHalfSpan, {kPairHalfSpan, -kPairHalfSpan, 0}, {0, -kPairHalfSpan, 0}},
    {false, -kPairHalfSpan, {-kPairHalfSpan, -kPairHalfSpan, 0}, {-kPairHalfSpan, 0, 0}},
    {false, kPairHalfSpan, {kPairHalfSpan, kPairHalfSpan, 0}, {kPairHalfSpan, 0, 0}},
}};

const TurnRow* TurnRowFor(const Vector3& recorded) {
    for (const TurnRow& row : kTurnRows) {
        if (engine::Mathf::Approximately(row.byX ? recorded.x : recorded.y, row.value)) return &row;
    }
    return nullptr;
}

}  // namespace

void PlayerControl::Awake() { instance = this; }

void PlayerControl::OnEnable() {
    TouchManager::OnTouchDown.Subscribe(this, "OnTouchDown", [this](engine::Touch t) { OnTouchDown(t); });
    TouchManager::OnTouchUp.Subscribe(this, "OnTouchUp", [this](engine::Touch t) { OnTouchUp(t); });
    TouchManager::OnTouchDrag.Subscribe(this, "OnTouchDrag", [this](engine::Touch t) { OnTouchDrag(t); });
}

void PlayerControl::OnDisable() {
    TouchManager::OnTouchDown.Unsubscribe(this, "OnTouchDown");
    TouchManager::OnTouchUp.Unsubscribe(this, "OnTouchUp");
    TouchManager::OnTouchDrag.Unsubscribe(this, "OnTouchDrag");
}

void PlayerControl::Start() {
    // Without its marker the holder rests where the scene put it.
    const engine::GameObject* rest = scene().Find("Rotate Dice");
    originalPos = rest ? rest->transform().position() : transform().position();
    tempTile = {};
    isDiceMoving = false;
    transform().setPosition(originalPos);
}

engine::Vector2 PlayerControl::CarryOffset() {
    return PlayerInfo::GetPieceAboveFinger() != 0 ? kAboveFinger : engine::Vector2{};
}

engine::CircleCollider2D* PlayerControl::grabArea() const {
    return gameObject().GetComponent<engine::CircleCollider2D>();
}

void PlayerControl::Update() {
    if (game && !game->inputGate() && IsCarried()) ReturnCarriedPiece();
}

void PlayerControl::SetGrabArea(bool enabled) const {
    if (auto* area = grabArea()) area->setEnabled(enabled);
}

void PlayerControl::SetGrabRadius(float radius) const {
    if (auto* area = grabArea()) area->radius = radius;
}

int PlayerControl::pieceDiceCount() const { return std::min(transform().childCount(), kMaxPieceDice); }

engine::Transform& PlayerControl::pieceDie(int index) const { return *transform().GetChild(index); }

bool PlayerControl::HitTest(const engine::Touch& eventData, Vector3& worldPoint) const {
    // While a drop's merges run, the grab area is back on over an empty holder; a "drop" of nothing
    // would overwrite the undo slots of the real last drop.
    // Nor is a piece still flying in to be taken: a pair's dice are not yet a tile apart, and the fly-in
    // would go on moving a die already handed to a tile.
    if (!game || !game->inputGate() || game->isSpawningPlayDice || transform().childCount() == 0)
        return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    worldPoint = camera->ScreenToWorldPoint(Vector3(eventData.position, 0));
    const engine::CircleCollider2D* hit = engine::Physics2D::OverlapPoint(worldPoint.xy());
    return hit && hit == grabArea();
}

void PlayerControl::OnTouchDown(engine::Touch eventData) {
    Vector3 world;
    if (!HitTest(eventData, world)) return;
    isRotating = false;
    startMousePos = Vector3(world.x, world.y, 0);
}

void PlayerControl::OnTouchDrag(engine::Touch eventData) {
    Vector3 world;
    if (!HitTest(eventData, world)) return;
    isPlacable = true;
    mousePos = world.xy();
    const Vector3 finger(mousePos.x, mousePos.y, 0);
    if (Vector3::SqrDistance(startMousePos, finger) > kLiftDistance * kLiftDistance && !isRotating) {
        // Moved here, inside the touch event, so the piece is under the finger in this very frame.
        transform().setPosition(finger + Vector3(CarryOffset(), 0));
        if (!isDiceMoving) StartRoutine(kLiftRoutine, MovingDice());
    }
    TestPlacement();
}

void PlayerControl::TestPlacement() {
    PieceHost& host = *game;
    for (int i = 0; i < pieceDiceCount(); ++i) {
        const Vector3 die = pieceDie(i).position();
        BackgroundTile* tile = Board::instance ? Board::instance->TileAt(engine::Mathf::RoundToInt(die.x),
                                                                         engine::Mathf::RoundToInt(die.y))
                                               : nullptr;
        if (!tile) {
            isPlacable = false;
            host.StopPlacableDiceAnim();
            return;
        }
        tempTile[static_cast<size_t>(i)] = &tile->gameObject();
        // Rounding halves to even, so a pair held with its centre on a tile's edge names one tile for
        // both dice: that tile could take only one of them.
        const auto taken = tempTile.begin() + i;
        isPlacable = !tile->isOccupied &&
                     std::find(tempTile.begin(), taken, tempTile[static_cast<size_t>(i)]) == taken;
        if (!isPlacable) break;
        host.PlayPlacableDiceAnim(tile->transform().position(), i);
    }
    if (!isPlacable) host.StopPlacableDiceAnim();
}

void PlayerControl::OnTouchUp(engine::Touch eventData) {
    Vector3 world;
    if (!HitTest(eventData, world)) return;
    if (isDiceMoving) {
        // Also ends the score routines the previous drop left here; they are over by now in practice.
        StopAllRoutines();
        StartRoutine(ReleaseDice());
        game->StopPlacableDiceAnim();
    } else if (transform().childCount() >= 2) {
        StartRoutine(RotateDice());
    }
}

bool PlayerControl::IsCarried() const {
    // A release takes the grab area away until the piece rests again.
    const engine::CircleCollider2D* area = grabArea();
    return isDiceMoving && area && area->enabled();
}

// A panel took the input while the piece was carried (a score goal the last drop's count reached): the
// finger has nothing left to drop, and the piece glides back to the holder at once rather than stay in
// the air over the panel.
void PlayerControl::ReturnCarriedPiece() {
    StopRoutine(kLiftRoutine);
    isPlacable = false;
    StartRoutine(ReleaseDice());
    game->StopPlacableDiceAnim();
}

engine::Routine PlayerControl::MovingDice() {
    SetGrabRadius(kLiftedRadius);
    SoundManager::PlaySound(Sound::PickDice);
    for (int i = 0; i < pieceDiceCount(); ++i) {
        originDicePos[static_cast<size_t>(i)] = pieceDie(i).localPosition();
        Dice::SetSortingOrders(pieceDie(i).gameObject(), kLiftedBodyOrder);
    }
    isDiceMoving = true;
    for (engine::Tween lift(kLiftSeconds, kMotionEase); lift.Next();) {
        for (int i = 0; i < pieceDiceCount(); ++i) {
            engine::Transform& die = pieceDie(i);
            die.setLocalScale(Vector3::Lerp(die.localScale(), kLiftedScale, lift.factor()));
            die.setLocalPosition(
                Vector3::Lerp(die.localPosition(), die.localPosition() + kLiftStep, lift.factor()));
        }
        co_await engine::Tween::Tick();
    }
    co_await engine::NextFrame();
}

engine::Routine PlayerControl::RotateDice() {
    SetGrabArea(false);
    SoundManager::PlaySound(Sound::RotateDice);
    std::vector<const TurnRow*> rows;
    for (int i = 0; i < transform().childCount(); ++i)
        rows.push_back(TurnRowFor(pieceDie(i).localPosition()));
    isRotating = true;
    for (const bool toCorner : {true, false}) {
        for (engine::Tween leg(kTurnLegSeconds, engine::Tween::Ease::Share(kTurnFactor)); leg.Next();) {
            for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(transform().childCount()); ++i) {
                if (!rows[i]) continue;
                engine::Transform& die = pieceDie(static_cast<int>(i));
                const Vector3& target = toCorner ? rows[i]->corner : rows[i]->end;
                die.setLocalPosition(Vector3::Lerp(die.localPosition(), target, leg.factor()));
            }
            // A turn waits in scaled time, so it holds still while the game is paused.
            co_await engine::WaitForSeconds(engine::kAnimationTick);
        }
    }
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(transform().childCount()); ++i) {
        if (rows[i]) pieceDie(static_cast<int>(i)).setLocalPosition(rows[i]->end);
    }
    co_await engine::EndOfFrame();
    SetGrabArea(true);
    isRotating = false;
}

engine::Routine PlayerControl::ReleaseDice() {
    SetGrabRadius(kRestRadius);
    SoundManager::PlaySound(Sound::PlaceDice);
    SetGrabArea(false);
    if (isPlacable) {
        DropDice();
        co_await engine::WaitForSeconds(kSpawnDelay);
        if (Board::instance) Board::instance->RequestNextPiece();
    } else {
        for (int i = 0; i < pieceDiceCount(); ++i)
            pieceDie(i).setLocalPosition(originDicePos[static_cast<size_t>(i)]);
        for (engine::Tween back(kReturnSeconds, kMotionEase); back.Next();) {
            for (int i = 0; i < pieceDiceCount(); ++i) {
                engine::Transform& die = pieceDie(i);
                die.setLocalScale(Vector3::Lerp(die.localScale(), Vector3::one(), back.factor()));
            }
            transform().setPosition(Vector3::Lerp(transform().position(), originalPos, back.factor()));
            co_await engine::Tween::Tick();
        }
        for (int i = 0; i < pieceDiceCount(); ++i) {
            pieceDie(i).setLocalScale(Vector3::one());
            Dice::SetSortingOrders(pieceDie(i).gameObject(), kHolderBodyOrder);
        }
    }
    transform().setPosition(originalPos);
    co_await engine::EndOfFrame();
    SetGrabArea(true);
    isDiceMoving = false;
}

void PlayerControl::DropDice() {
    PieceHost& host = *game;
    // The undo slots must hold the state before any die leaves the holder.
    host.SaveJsonUndo();
    const int count = pieceDiceCount();
    host.isMidGame = true;
    host.isSpawningPlayDice = true;
    for (int i = 0; i < count; ++i) {
        // Each tile takes the holder's first die, so the next die moves up to index 0.
        engine::GameObject& die = pieceDie(0).gameObject();
        const Dice* dieLevel = die.GetComponent<Dice>();
        StartRoutine(host.addScore(dieLevel ? dieLevel->level : 0, 0, Vector3::zero()));
        host.isSpawningPlayDice = true;
        tempTile[static_cast<size_t>(i)]->GetComponent<BackgroundTile>()->setDiceToTile(&die);
    }
}

engine::Routine PlayerControl::UndoPlayDice() { return RestorePlayDice(SaveType::UndoPlayDice); }

engine::Routine PlayerControl::ResumePlayDice() { return RestorePlayDice(SaveType::ResumeDice); }

engine::Routine PlayerControl::RestorePlayDice(SaveType slot) {
    const std::optional<std::vector<DiceInfo>> records = SaveManager::LoadPlayDice(slot);
    // An unusable slot has already been reported by the save layer; the piece stays as it is.
    if (!records) co_return;
    // Runs on the game controller, so this component may be gone after the wait.
    const engine::Ref<PlayerControl> self(this);
    for (engine::Transform* die : transform().children()) scene().Destroy(&die->gameObject());
    co_await engine::EndOfFrame();
    if (!self) co_return;
    size_t index = 0;
    for (const DiceInfo& record : *records) {
        // The turn of a pair is not saved: a restored pair always lies flat, first saved die on the left.
        const Vector3 local = records->size() == 2 ? (index == 0 ? kPairLeft : kPairRight) : Vector3::zero();
        CreateRestoredDie(record.diceLevel, local);
        ++index;
    }
    if (slot == SaveType::UndoPlayDice) SaveManager::ClearJson(SaveType::UndoPlayDice);
}

void PlayerControl::CreateRestoredDie(int level, const Vector3& localPosition) {
    engine::GameObject* die = Dice::Make(transform(), level);
    Dice::SetSortingOrders(*die, kHolderBodyOrder);
    die->transform().setLocalPosition(localPosition);
}

}  // namespace dice
