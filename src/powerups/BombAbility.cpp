/*
 * Runs the bomb from button press to emptied tile. Entering the phase puts a collider and a
 * DestroyableDice on the board dice; the picked one then runs DestroyDie(), which burns the fuse,
 * frees the tile, leaves the phase, spends the charge, saves and destroys the die. The controller
 * knows whether the phase is on, so BombPhase() asks it which way to switch, while destroying_
 * keeps a second destruction from starting.
 */
#include "powerups/BombAbility.h"

#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ChargeText.h"
#include "game/GameController.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "powerups/DestroyableDice.h"
#include "powerups/PowerUpPress.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"
#include "services/AnalyticsManager.h"

namespace dice {

using engine::Vector3;

namespace {

BackgroundTile* TileAt(const Vector3& position) {
    return Board::instance ? Board::instance->TileAtPoint(position) : nullptr;
}

// Every die on the board: the children of every tile, gathered ones included.
template <class Visit>
void ForEachBoardDie(Visit visit) {
    if (!Board::instance) return;
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            if (!tile) continue;
            for (engine::Transform* child : tile->transform().children()) visit(child->gameObject());
        }
    }
}

}  // namespace

void BombAbility::BombPhase() {
    if (!PowerUpPress::MayAct(game_, &PlayerInfo::GetBombUnlocked, &PlayerInfo::GetBombCount,
                              &GameController::TriggerBombNoticeAnim)) {
        return;
    }
    if (game_.InBombPhase()) {
        ExitBombPhase();
    } else if (!game_.continueAfterLoss().IsUnderWay()) {
        // A continue under way blocks only entering; a phase already on can still be left.
        EnterBombPhase();
    }
}

bool BombAbility::IsDestroying() const { return static_cast<bool>(destroying_); }

void BombAbility::EnterBombPhase() {
    // This hold stays taken until ExitBombPhase() releases the same one.
    GameController::IsInputEnabled.Take(InputHold::BombPhase);
    game_.StartRoutine(game_.EnterBombPhase());
    ForEachBoardDie([](engine::GameObject& die) {
        die.AddComponent<engine::CircleCollider2D>();
        die.AddComponent<DestroyableDice>();
    });
}

void BombAbility::ExitBombPhase() {
    GameController::IsInputEnabled.Release(InputHold::BombPhase);
    game_.StartRoutine(game_.ExitBombPhase());
    ForEachBoardDie([this](engine::GameObject& die) {
        if (auto* collider = die.GetComponent<engine::CircleCollider2D>()) game_.scene().Destroy(collider);
        if (auto* picker = die.GetComponent<DestroyableDice>()) game_.scene().Destroy(picker);
    });
}

engine::Routine BombAbility::DestroyDie(engine::Ref<engine::GameObject> die, engine::Component& picker) {
    if (!die || destroying_) co_return;
    destroying_ = &picker;
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogPowerUp("Bomb");
    engine::Scene& scene = game_.scene();
    const Vector3 position = die->transform().position();
    engine::GameObject* bomb = scene.Instantiate(GameAssets::instance()->bomb, position);
    const engine::Ref<engine::GameObject> bombRef(bomb);
    // With these slots cleared UndoAbility finds no snapshot and refuses, so an undo cannot bring
    // back the board from before the bomb.
    SaveManager::ClearJson(SaveType::UndoScore);
    SaveManager::ClearJson(SaveType::UndoBoard);
    SaveManager::ClearJson(SaveType::UndoPlayDice);
    SoundManager::PlaySound(Sound::BombBurning);

    // The step that ends a leg is the first step of the next one; the growth restarts its count each leg.
    for (const float degrees : kWobbleDegrees) {
        const engine::Quaternion target = engine::Quaternion::Euler(degrees);
        for (engine::Tween leg(kLegTime); leg.Next();) {
            if (bombRef) {
                engine::Transform& t = bombRef->transform();
                // Both blends start from the bomb's present rotation and scale, so a leg carries
                // on where the last one stopped. Ten legs of 0.05 s give a fuse of about 0.5 s.
                t.setRotation(engine::Quaternion::Lerp(t.rotation(), target, leg.factor()));
                t.setLocalScale(Vector3::Lerp(t.localScale(), kBombScale, leg.ShareOf(kGrowTime)));
            }
            co_await engine::Tween::Tick();
        }
    }
    // The die may have gone while the fuse burned; then no charge is spent.
    if (!die) {
        if (bombRef) scene.Destroy(bombRef.get());
        co_return;
    }

    EmptyTileOf(*die);
    if (bombRef) scene.Destroy(bombRef.get());
    SoundManager::PlaySound(Sound::BombExplode);
    // Must come before the count drops: BombPhase() passes through MayAct(), so with the last
    // charge already spent (1 to 0) it would show the notice and leave the phase on. It also
    // destroys the picker this routine runs on, so no co_await may stand between here and the end
    // of the work.
    BombPhase();
    PlayerInfo::SetBombCount(PlayerInfo::GetBombCount() - 1);
    game_.BombCountTxt->text = ChargeText(PlayerInfo::bombCount, PlayerInfo::GetBombCount());
    // The spent charge is stored at once; the emptied tile must be too.
    game_.SaveJsonResume();
    const Vector3 blast = die->transform().position();
    scene.Destroy(die.get());
    game_.PlayDiceBreakParticle(blast);
    co_await engine::NextFrame();
}

void BombAbility::EmptyTileOf(const engine::GameObject& die) {
    // Looked up by position, because a gathered die hangs under its collecting tile while standing
    // on its own.
    BackgroundTile* tile = TileAt(die.transform().position());
    if (!tile) return;
    tile->tileLevel = 0;
    tile->isOccupied = false;
    if (tile->finalTile) {
        // Its die had been gathered onto a collecting tile, which now holds one die fewer.
        if (auto* collector = tile->finalTile->GetComponent<BackgroundTile>()) collector->finalTile = nullptr;
        tile->finalTile = nullptr;
    }
    // A collecting tile gives every gathered die back to the tile it stands on.
    const std::vector<engine::Transform*> children = tile->transform().children();
    // The loop walks a copy, since SetParent() changes the tile's child list. The picked die may
    // be in it; it stands on this tile and so stays under it.
    for (engine::Transform* child : children) {
        BackgroundTile* home = TileAt(child->position());
        if (!home) continue;
        home->finalTile = nullptr;
        child->SetParent(&home->transform(), true);
    }
}

}  // namespace dice
