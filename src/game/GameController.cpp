/*
 * Receives the calls of the scene, its buttons, the board and the piece, and passes nearly all of
 * them to the part that does the work. State lives in those parts; what stays here is the shared
 * flags, the scene references, the input gate and the two installed power-ups. Awake publishes the
 * object, Start lets the session set up the scene, and Update then drives the score and the
 * buttons. Methods that return a routine only hand it back, so the caller has to run it.
 */
#include "game/GameController.h"

#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/PowerUpPanels.h"
#include "persistence/PlayerInfo.h"
#include "presentation/SoundManager.h"
#include "presentation/SoundMutes.h"
#include "presentation/ThemeChooser.h"
#include "services/AdManager.h"

namespace dice {

// Publishes the object first, so that code started later can reach the game through the static
// reference.
void GameController::Awake() {
    instance = this;
    current = this;
    settings_.FitCameraToScreen();
}

void GameController::Start() { session_.Start(); }

void GameController::Update() {
    // Runs ahead of the early return, so the score keeps updating while the game is still
    // starting.
    scoring_.Update();
    if (isGameStarting) return;
    // Held back during the start because it reads the board and the play piece through their
    // instances.
    session_.UpdateButtons();
}

// --- Game flow ---

void GameController::StartGame(std::string type) { session_.StartGame(type); }
void GameController::Resume() { session_.Resume(); }
void GameController::Restart() { session_.Restart(); }
// Same path as Restart: it marks the restart before reloading, so the new scene goes straight into
// a new game. ReturnHome reloads without that mark.
void GameController::GiveUp() { session_.Restart(); }
void GameController::ReturnHome() { session_.ReturnHome(); }
engine::Routine GameController::EndGame() { return session_.EndGame(); }
bool GameController::IsGameEnded() const { return session_.isGameEnded(); }
void GameController::SaveJsonUndo() { session_.SaveJsonUndo(); }
// Only files a request with the session, whereas SaveJsonUndo writes its three slots during the
// call.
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
    // Both images are dereferenced here, so the scene must have assigned them before a theme is
    // picked.
    ThemeChooser::SetBG(theme, *background, *mainMenuBackground);
}

// --- Power-ups ---

void GameController::InstallPowerUps(std::unique_ptr<UndoPowerUp> undo, std::unique_ptr<BombPowerUp> bomb) {
    // Takes ownership; a second call destroys the power-ups installed before. With null, Undo and
    // BombPhase do nothing.
    undo_ = std::move(undo);
    bomb_ = std::move(bomb);
}
void GameController::Undo() {
    if (undo_) undo_->Undo();
}
void GameController::BombPhase() {
    if (bomb_) bomb_->BombPhase();
}
engine::Routine GameController::EnterBombPhase() {
    // Scales the panel only. Whether the phase is on is read from the input hold, not from this
    // panel.
    return PowerUpPanels::ScaleBombPanel(bombPhaseUI, PowerUpPanels::kBombPanelOpen);
}
engine::Routine GameController::ExitBombPhase() {
    return PowerUpPanels::ScaleBombPanel(bombPhaseUI, PowerUpPanels::kBombPanelClosed);
}
// Only the bomb makes dice pickable, so a pick always finds it installed.
engine::Routine GameController::DestroyDie(engine::Ref<engine::GameObject> die, engine::Component& picker) {
    return bomb_->DestroyDie(die, picker);
}
// The bomb's explosion and the continue's burst both break dice this way.
void GameController::PlayDiceBreakParticle(engine::Vector3 position) {
    engine::GameObject* burst =
        scene().Instantiate(diceBreakParticle, position, engine::Quaternion::identity());
    if (!burst) return;
    if (auto* effect = burst->GetComponent<engine::ParticleSystem>()) effect->Play();
}
bool GameController::InBombPhase() const { return IsInputEnabled.Holds(InputHold::BombPhase); }
// Asked every frame by the session's button update, so it must also answer, with false, when no
// bomb is installed.
bool GameController::IsDestroyingDie() const { return bomb_ && bomb_->IsDestroying(); }
void GameController::TriggerBombNotice() { StartRoutine(TriggerBombNoticeAnim()); }
void GameController::TriggerUndoNotice() { StartRoutine(TriggerUndoNoticeAnim()); }
engine::Routine GameController::TriggerBombNoticeAnim() {
    // Each notice has its own hold, so closing one does not give back input the other still holds.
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
    // Makes the button pressable but does not show it: the session keeps Resume hidden when no
    // usable snapshot exists.
    MakeInteractable(resumeBtn);
    MakeInteractable(newGameBtn);
}

void GameController::OnMerge() { SoundManager::PlaySound(Sound::Merge); }

}  // namespace dice
