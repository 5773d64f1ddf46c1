#include "game/ContinueAfterLoss.h"

#include <string>

#include "board/Board.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "game/GameController.h"
#include "game/GameSession.h"
#include "persistence/BoardGeometry.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"

namespace dice {
namespace {

using engine::Vector3;

constexpr float kFoldTime = 0.5f;
constexpr Vector3 kFolded{1, 0, 1};
constexpr Vector3 kBombPosition{2, 3, 0};
constexpr Vector3 kBombScale{5, 5, 0};
constexpr float kWobblePhase = 0.05f;
constexpr float kWobbleGrowTime = 0.2f;
constexpr float kWobbleDegrees = 10;
constexpr int kWobbleCycles = 3;

}  // namespace

void ContinueAfterLoss::ContinueGame() { game_.StartRoutine(ContinueGameAnim()); }

void ContinueAfterLoss::NewGameStarted() {
    endGamePending_ = false;
    PlayerInfo::SetSecondChance(0);
    SaveManager::ClearJson(SaveType::ContinueBoard);
}

engine::Routine ContinueAfterLoss::ContinueGameAnim() {
    co_await engine::EndOfFrame();
    float timer = 0;
    PlayerInfo::SetSecondChance(1);
    GameController::IsInputEnabled.Release(InputHold::EndGame);
    GameController::IsInputEnabled.Take(InputHold::Continue);
    if (engine::GameObject* panel = game_.endGameUI.get(); panel && panel->activeSelf()) {
        engine::Tween fold(kFoldTime);
        while (fold.Next()) {
            engine::Transform& t = panel->transform();
            t.setLocalScale(Vector3::Lerp(t.localScale(), kFolded, fold.factor()));
            co_await engine::Tween::Tick();
        }
        timer = fold.elapsed();
        panel->transform().setLocalScale(kFolded);
        panel->SetActive(false);
        session_.Continued();
    }

    const engine::Ref<engine::GameObject> bomb = game_.scene().Instantiate(
        GameAssets::instance()->bomb, kBombPosition, engine::Quaternion::identity());
    SoundManager::PlaySound(Sound::BombBurning);
    for (int cycle = 0; cycle < kWobbleCycles; ++cycle) co_await game_.StartRoutine(Wobble(bomb, timer));
    if (bomb) game_.scene().Destroy(bomb.get());
    SoundManager::PlaySound(Sound::BombExplode);

    // The undo slots are emptied before the rebuild can end and give the input back.
    for (SaveType slot : {SaveType::UndoBoard, SaveType::UndoPlayDice, SaveType::UndoScore}) {
        SaveManager::ClearJson(slot);
    }
    game_.StartRoutine(RebuildBoard());
    for (int x = kContinueCentreFirst; x <= kContinueCentreLast; ++x) {
        for (int y = kContinueCentreFirst; y <= kContinueCentreLast; ++y) {
            engine::Log::Info(std::to_string(x) + "," + std::to_string(y));
            game_.PlayDiceBreakParticle({static_cast<float>(x), static_cast<float>(y), 0});
        }
    }
}

bool ContinueAfterLoss::IsUnderWay() const {
    return GameController::IsInputEnabled.Holds(InputHold::Continue);
}

// Four phases of 0.05 s; the timer runs on across cycles, so only a cycle that starts below 0.05 s turns
// toward -10 degrees first.
engine::Routine ContinueAfterLoss::Wobble(engine::Ref<engine::GameObject> bomb, float& timer) {
    const float targets[] = {-kWobbleDegrees, kWobbleDegrees, kWobbleDegrees, -kWobbleDegrees};
    for (int phase = 0; phase < 4; ++phase) {
        // Only the first phase takes over the carried time. After a full fold that is about 0.5 s,
        // beyond the 0.05 s phase, so this phase makes no turn.
        engine::Tween wobble(kWobblePhase, engine::Tween::Ease::Progress(),
                             engine::Tween::Check::BeforeEachStep, phase > 0 ? 0 : timer);
        // The bomb is tested before each step because it may disappear between ticks; the
        // remaining phases then end without waiting.
        while (bomb && wobble.Next()) {
            engine::Transform& t = bomb->transform();
            t.setLocalRotation(engine::Quaternion::Lerp(
                t.localRotation(), engine::Quaternion::Euler(targets[phase]), wobble.factor()));
            // Growth is paced by the 0.2 s grow time, not by the phase, so it carries on while the
            // turns change direction.
            t.setLocalScale(Vector3::Lerp(t.localScale(), kBombScale, wobble.ShareOf(kWobbleGrowTime)));
            co_await engine::Tween::Tick();
        }
        timer = wobble.elapsed();
    }
}

// The snapshot is written when the end-game panel has fully grown in; a continue that began earlier (an
// advertisement stood the grow-in still) waits for it. A used snapshot is emptied, so a later continue
// can never bring back this board.
engine::Routine ContinueAfterLoss::RebuildBoard() {
    while (endGamePending_) co_await engine::NextFrame();
    if (Board::instance) {
        co_await game_.StartRoutine(Board::instance->ContinueBoard());
        SaveManager::ClearJson(SaveType::ContinueBoard);
        // The loss left no game to resume (a full board is never offered); the continued one is.
        game_.SaveJsonResume();
    }
    GameController::IsInputEnabled.Release(InputHold::Continue);
}

}  // namespace dice
