#include "game/GameController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/PowerUpPanels.h"
#include "input/BombAbility.h"
#include "input/UndoAbility.h"
#include "persistence/PlayerInfo.h"
#include "presentation/SoundManager.h"
#include "presentation/SoundMutes.h"
#include "presentation/ThemeChooser.h"
#include "services/AdManager.h"

namespace dice {

GameController::GameController()
    : undoAbility_(std::make_unique<UndoAbility>(*this)),
      bombAbility_(std::make_unique<BombAbility>(*this)) {}

GameController::~GameController() = default;

void GameController::Awake() {
    instance = this;
    current = this;
    settings_.FitCameraToScreen();
}

void GameController::Start() { session_.Start(); }

void GameController::Update() {
    scoring_.Update();
    if (isGameStarting) return;
    session_.UpdateButtons();
}

// --- Game flow ---

void GameController::StartGame(std::string type) { session_.StartGame(type); }
void GameController::Resume() { session_.Resume(); }
void GameController::Restart() { session_.Restart(); }
void GameController::GiveUp() { session_.GiveUp(); }
void GameController::ReturnHome() { session_.ReturnHome(); }
engine::Routine GameController::EndGame() { return session_.EndGame(); }
bool GameController::IsGameEnded() const { return session_.isGameEnded(); }
void GameController::SaveJsonUndo() { session_.SaveJsonUndo(); }
void GameController::SaveJsonResume() { session_.SaveJsonResume(); }

// --- Score ---

engine::Routine GameController::addScore(int amount, int comboCount, engine::Vector3 pos) {
    return scoring_.addScore(amount, comboCount, pos);
}
int GameController::GetScore() const { return scoring_.score(); }
int GameController::GetLerpScore() const { return scoring_.lerpScore(); }
int GameController::GetLastMarkGoal() const { return scoring_.lastMarkGoal(); }
void GameController::RestoreScore(int savedScore) { scoring_.Restore(savedScore); }

// --- Play dice ---

void GameController::SpawnPlayDice(int times) { spawner_.SpawnPlayDice(times); }
void GameController::PlaySpawnDiceAnim(engine::Ref<engine::GameObject> dice, int times) {
    spawner_.PlaySpawnDiceAnim(dice, times);
}
engine::Routine GameController::SpawnDiceAnim(engine::Ref<engine::GameObject> dice,
                                              engine::Vector3 position) {
    return spawner_.SpawnDiceAnim(dice, position);
}
void GameController::PlayPlacableDiceAnim(engine::Vector3 pos, int index) {
    spawner_.PlayPlacableDiceAnim(pos, index);
}
void GameController::StopPlacableDiceAnim() { spawner_.StopPlacableDiceAnim(); }

// --- Presentation choices ---

void GameController::TriggerMuteSFX() { SoundMutes::TriggerMuteSFX(); }
void GameController::TriggerMuteMusic() { SoundMutes::TriggerMuteMusic(); }
void GameController::SetDiceTheme(std::string theme) { ThemeChooser::SetDiceTheme(theme); }
void GameController::SetBG(std::string theme) {
    ThemeChooser::SetBG(theme, *background, *mainMenuBackground);
}

// --- Power-ups ---

void GameController::Undo() { undoAbility_->Undo(); }
void GameController::BombPhase() { bombAbility_->BombPhase(); }
engine::Routine GameController::EnterBombPhase() {
    return PowerUpPanels::ScaleBombPanel(bombPhaseUI, PowerUpPanels::kBombPanelOpen);
}
engine::Routine GameController::ExitBombPhase() {
    return PowerUpPanels::ScaleBombPanel(bombPhaseUI, PowerUpPanels::kBombPanelClosed);
}
engine::Routine GameController::DestroyDie(engine::Ref<engine::GameObject> die, DestroyableDice& picker) {
    return bombAbility_->DestroyDie(die, picker);
}
void GameController::PlayDiceBreakParticle(engine::Vector3 position) {
    bombAbility_->PlayDiceBreakParticle(position);
}
bool GameController::InBombPhase() const { return bombAbility_->InBombPhase(); }
bool GameController::IsDestroyingDie() const { return bombAbility_->IsDestroying(); }
void GameController::TriggerBombNotice() { StartRoutine(TriggerBombNoticeAnim()); }
void GameController::TriggerUndoNotice() { StartRoutine(TriggerUndoNoticeAnim()); }
engine::Routine GameController::TriggerBombNoticeAnim() {
    return PowerUpPanels::Notice(bombNotice, BombCountTxt, PlayerInfo::bombCount, InputHold::BombNotice);
}
engine::Routine GameController::TriggerUndoNoticeAnim() {
    return PowerUpPanels::Notice(undoNotice, UndoCountTxt, PlayerInfo::undoCount, InputHold::UndoNotice);
}
engine::Routine GameController::AbilityLocked() { return PowerUpPanels::AbilityLocked(abilityLockedUI); }
void GameController::RestartAbilityLocked() {
    PowerUpPanels::Restart(*this, "AbilityLocked", AbilityLocked());
}
void GameController::ShowRewardedAd(std::string rewardType) { AdManager::ShowRewardedAd(rewardType); }

// --- What the board asks of the game ---

namespace {

void MakeInteractable(const engine::Ref<engine::GameObject>& control) {
    if (!control) return;
    if (auto* button = control->GetComponent<engine::Button>()) button->setInteractable(true);
}

}  // namespace

void GameController::OnOpeningDealt() {
    MakeInteractable(resumeBtn);
    MakeInteractable(newGameBtn);
}

void GameController::OnMerge() { SoundManager::PlaySound(Sound::Merge); }

}  // namespace dice
