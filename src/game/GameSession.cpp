#include "game/GameSession.h"

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ContinueAfterLoss.h"
#include "game/GameController.h"
#include "game/PieceSpawner.h"
#include "game/ScoreKeeper.h"
#include "game/StoredSettings.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"
#include "presentation/SoundManager.h"
#include "presentation/UIController.h"

namespace dice {

using engine::Vector3;

namespace {

constexpr int kFrameRate = 60;
constexpr float kEndGameOpenTime = 1.0f;

}  // namespace

// --- Start-up ---

void GameSession::Start() {
    GameController& game = game_;
    engine::Time::setTargetFrameRate(kFrameRate);
    game.isGameStarted = false;
    settings_.ShowChargeCounts();
    PlayerInfo::ApplyStoredDiceTheme();
    PlayerInfo::ApplyStoredBG();
    settings_.UpdateBG();
    settings_.ApplySoundVolumes();
    const std::optional<int> resumable = UsableResumeScore();
    // Reads the stored high score in, which SetHighScore compares with: a snapshot taken while a chain's
    // points still counted up holds a score the high score has not seen.
    PlayerInfo::GetHighScore();
    if (resumable) PlayerInfo::SetHighScore(*resumable);
    const std::string highScore = std::to_string(PlayerInfo::highScore);
    game.ingameHighScore->text = highScore;
    game.menuHighScore->text = highScore;

    game.scoreMarkCount = 0;
    scoring_.Reset();
    game.comboScoreTxt->transform().setLocalScale(Vector3::zero());
    game.comboScoreTxt->gameObject().SetActive(false);
    game.isGameStarting = true;
    SoundManager::PlayLoop(Sound::Music);

    // The holds of the old scene's flows went with it; this one opens on its main menu.
    GameController::IsInputEnabled.ReleaseAll();
    GameController::IsInputEnabled.Take(InputHold::MainMenu);
    engine::Scene& scene = game.scene();
    // Lost preferences beside a game in progress are no first launch: the game is offered, not replaced.
    if (PlayerInfo::GetFirstOpen(resumable.has_value()) == 1) {
        game.howToPlayTut->SetActive(true);
        GameController::IsInputEnabled.Take(InputHold::Tutorial);
        StartGame("New");
    } else {
        game.resumeBtn->SetActive(resumable.has_value());
        scene.Destroy(game.howToPlayTut.get());
    }
    if (PlayerInfo::GetBombUnlocked() == 1) {
        game.BombBtn->gameObject().SetActive(true);
        scene.Destroy(game.bomberTut.get());
    }
    if (PlayerInfo::GetUndoUnlocked() == 1) {
        game.UndoBtn->gameObject().SetActive(true);
        scene.Destroy(game.undoTut.get());
    }
    if (PlayerInfo::didPlayerRestart) StartGame("New");
}

// --- Starting and leaving a game ---

void GameSession::StartGame(const std::string& type) {
    PlayerInfo::didPlayerRestart = false;
    engine::Time::setTimeScale(1);
    SoundManager::PlaySound(Sound::Button);
    game_.mainMenu->SetActive(false);
    // An undo snapshot belongs to the game it was taken in: a new game has none, and without a game to
    // resume (the same validated check as the menu's) it belongs to no game at all.
    if (type == "New" || !UsableResumeScore()) {
        ClearSlots({SaveType::UndoScore, SaveType::UndoBoard, SaveType::UndoPlayDice});
    }
    game_.isGameStarted = true;
    GameController::IsInputEnabled.Release(InputHold::MainMenu);
    if (type != "New") return;
    continue_.NewGameStarted();
    game_.SpawnPlayDice(1);
    PlayerInfo::SaveScoreMark(game_.scoreMark);
    PlayerInfo::SaveScoreMarkCount(game_.scoreMarkCount);
    // The new game replaces the one that was offered for resuming, at once: the goal progress just reset
    // belongs to it, and a resume of the old game under it would pay the old game's goals again. Its own
    // snapshot follows once its first piece is in.
    ClearSlots({SaveType::ResumeBoard, SaveType::ResumeDice, SaveType::ResumeScore});
    SaveJsonResume();
}

void GameSession::Resume() {
    // A damaged snapshot is never offered, but if the menu is reached some other way it must not crash
    // the game: the player simply gets a new one.
    const std::optional<int> savedScore = UsableResumeScore();
    if (!savedScore) {
        StartGame("New");
        return;
    }
    game_.StopAllRoutines();
    spawner_.SetHolderColliderEnabled(true);
    game_.StartRoutine(Board::instance->ResumeBoard());
    game_.StartRoutine(PlayerControl::instance->ResumePlayDice());
    scoring_.Restore(*savedScore);
    game_.scoreMark = PlayerInfo::GetScoreMark(game_.scoreMark);
    game_.scoreMarkCount = PlayerInfo::GetScoreMarkCount();
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            if (tile) tile->isMerging = false;
        }
    }
    StartGame("Resume");
}

std::optional<int> GameSession::UsableResumeScore() {
    if (!SaveManager::CheckJson(SaveType::ResumeBoard)) return std::nullopt;
    // Each loader reports its own damage, so stopping at the first keeps it to one line.
    if (!SaveManager::LoadPlayBoard(SaveType::ResumeBoard)) return std::nullopt;
    if (!SaveManager::LoadPlayDice(SaveType::ResumeDice)) return std::nullopt;
    const auto scores = SaveManager::LoadScore(SaveType::ResumeScore);
    if (!scores) return std::nullopt;
    return scores->front().score;
}

void GameSession::Restart() {
    PlayerInfo::didPlayerRestart = true;
    PlayerInfo::SetSecondChance(0);
    ClearSlots({SaveType::ResumeBoard, SaveType::ResumeDice, SaveType::ResumeScore});
    game_.scene().RequestReload();
}

void GameSession::ReturnHome() { game_.scene().RequestReload(); }

void GameSession::ClearSlots(std::initializer_list<SaveType> slots) {
    for (SaveType slot : slots) SaveManager::ClearJson(slot);
}

// --- Every frame ---

void GameSession::UpdateButtons() {
    const bool busy = Board::instance->isMerging || game_.isSpawningPlayDice || isGameEnded_ ||
                      PlayerControl::instance->isDiceMoving;
    game_.UndoBtn->setInteractable(!busy && GameController::IsInputEnabled && SaveManager::CheckJson());
    // The bomb phase holds the input and is left through this very button, so input is no part of it.
    // A destruction under way would leave its bomb behind if the phase were left before the explosion,
    // and a die blown up during a continue would be rebuilt under its bomb.
    game_.BombBtn->setInteractable(!busy && !game_.IsDestroyingDie() && !continue_.IsUnderWay());
}

// --- Snapshots ---

void GameSession::SaveJsonUndo() {
    SaveManager::SavePlayBoard(SaveType::UndoBoard, game_);
    SaveManager::SavePlayDice(SaveType::UndoPlayDice, game_);
    SaveManager::SaveScore(SaveType::UndoScore, game_);
}

void GameSession::SaveJsonResume() { resume_.Request(); }

// --- End of a game ---

engine::Routine GameSession::EndGame() {
    continue_.EndGameStarted();
    GameController::IsInputEnabled.Take(InputHold::EndGame);
    isGameEnded_ = true;
    game_.endGameUI->transform().setLocalScale({1, 0, 1});
    game_.endGameUI->SetActive(true);
    game_.secondChanceBtn->SetActive(PlayerInfo::GetSecondChance() != 1);
    PlayerInfo::SetHighScore(game_.GetScore());
    if (UIController::instance) UIController::instance->ShowFinalScore(game_.GetLerpScore());
    for (engine::Tween open(kEndGameOpenTime); open.Next();) {
        engine::Transform& panel = game_.endGameUI->transform();
        panel.setLocalScale(Vector3::Lerp(panel.localScale(), Vector3::one(), open.factor()));
        co_await engine::Tween::Tick();
    }
    // The continue after a loss starts from this board once the player has seen the panel open.
    SaveManager::SavePlayBoard(SaveType::ContinueBoard, game_);
    continue_.ContinueBoardWritten();
    game_.endGameUI->transform().setLocalScale(Vector3::one());
}

}  // namespace dice
