#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "persistence/SaveType.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

namespace dice {

class BombAbility;
class DestroyableDice;
class UndoAbility;

// The hub of one game: the game flags, the score and its goal, and the scene's user-interface
// references. It starts, resumes, restarts and ends games and hands out the play dice.
class GameController : public engine::Component {
public:
    GameController();
    ~GameController() override;

    static inline engine::Ref<GameController> instance;
    // Gates the play dice and the Undo button. Survives scene reloads.
    static inline bool IsInputEnabled = false;

    // Scene references, assigned by the scene builder.
    engine::Ref<engine::GameObject> endGameUI;
    engine::Ref<engine::GameObject> bombPhaseUI;
    engine::Ref<engine::GameObject> abilityLockedUI;
    engine::Ref<engine::GameObject> scoreMarkUI;
    engine::Ref<engine::GameObject> resumeBtn;
    engine::Ref<engine::GameObject> newGameBtn;
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::Text> ScoreTxt;
    engine::Ref<engine::Button> UndoBtn;
    engine::Ref<engine::Text> UndoCountTxt;
    engine::Ref<engine::Button> BombBtn;
    engine::Ref<engine::Text> BombCountTxt;
    engine::Ref<engine::GameObject> bombNotice;
    engine::Ref<engine::GameObject> undoNotice;
    engine::Ref<engine::Text> ingameHighScore;
    engine::Ref<engine::Text> menuHighScore;
    engine::Ref<engine::Text> comboScoreTxt;
    engine::Ref<engine::GameObject> previewDiceHolder;
    engine::Ref<engine::Slider> scoreSlider;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Image> mainMenuBackground;
    engine::Ref<engine::GameObject> secondChanceBtn;
    engine::Ref<engine::GameObject> howToPlayTut;
    engine::Ref<engine::GameObject> bomberTut;
    engine::Ref<engine::GameObject> undoTut;
    std::vector<engine::Ref<engine::GameObject>> PlacableTile;
    // The holder of the play dice ("PlayDiceHolder"); found by name when the scene leaves it empty.
    engine::Ref<engine::GameObject> playDicePos;

    bool isGameStarting = false;
    bool isMidGame = false;
    bool isSpawningPlayDice = false;

private:
    bool isGameEnded = false;
    int score = 0;
    int lerpScore = 0;
    int comboScore = 0;

public:
    engine::Template diceBreakParticle;
    bool isGameStarted = false;
    // Cumulative draw thresholds of the play-dice levels 1 to 5.
    std::vector<int> levelRange;
    int scoreMark = 0;
    int scoreMarkCount = 0;

private:
    int lastMarkGoal = 0;

public:
    void ReturnHome();
    void Restart();
    void Resume();
    // `type` is "New" or "Resume".
    void StartGame(std::string type);

    // `times` 1 asks for one die, 2 for a pair; nothing happens while a piece waits in the holder.
    void SpawnPlayDice(int times);
    void PlaySpawnDiceAnim(engine::Ref<engine::GameObject> dice, int times);
    engine::Routine SpawnDiceAnim(engine::Ref<engine::GameObject> dice, engine::Vector3 position);
    void PlayPlacableDiceAnim(engine::Vector3 pos, int index);
    void StopPlacableDiceAnim();

    void SaveJsonUndo();
    void SaveJsonResume();
    int GetScore() const { return score; }

    engine::Routine addScore(int amount, int comboCount, engine::Vector3 pos);
    engine::Routine EndGame();
    void GiveUp();

    // The settings panel's mute buttons.
    void TriggerMuteSFX();
    void TriggerMuteMusic();
    // The theme panel's entries, by member name.
    void SetDiceTheme(std::string theme);
    void SetBG(std::string theme);

    // The power-ups: Undo, the Bomb button's phase and its destruction, and the panels around them.
    void Undo();
    void BombPhase();
    engine::Routine EnterBombPhase();
    engine::Routine ExitBombPhase();
    engine::Routine DestroyDie(engine::Ref<engine::GameObject> die, DestroyableDice& picker);
    void PlayDiceBreakParticle(engine::Vector3 position);
    bool InBombPhase() const;
    bool IsDestroyingDie() const;
    void TriggerBombNotice();
    void TriggerUndoNotice();
    engine::Routine TriggerBombNoticeAnim();
    engine::Routine TriggerUndoNoticeAnim();
    engine::Routine AbilityLocked();
    // Stops the ability-locked panel's routine, if one runs, and starts it anew under its name.
    void RestartAbilityLocked();
    // `type` names a RewardType member. No advertisement is loaded yet, so nothing happens.
    void ShowRewardedAd(std::string type);
    // The score of a restored snapshot, shown at once without counting up.
    void RestoreScore(int savedScore);

    // Read-only views of the private state, for the state dump and tests.
    int GetLerpScore() const { return lerpScore; }
    bool IsGameEnded() const { return isGameEnded; }
    int GetLastMarkGoal() const { return lastMarkGoal; }

private:
    std::unique_ptr<UndoAbility> undoAbility_;
    std::unique_ptr<BombAbility> bombAbility_;

public:
protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FitCameraToScreen();
    void ShowChargeCounts();
    void ApplySoundVolumes();
    void UpdateBG();
    void ClearSlots(std::initializer_list<SaveType> slots);
    // The resume snapshot's score when all three resume slots hold a whole snapshot; nothing otherwise
    // (a damaged slot has been reported by the save layer).
    std::optional<int> UsableResumeScore();

    engine::GameObject& Holder();
    void SetHolderColliderEnabled(bool enabled);
    // A die of the next piece, at the start of its fly-in; `level` 1 to 5, or nothing for the template's.
    engine::GameObject* CreatePieceDie(std::optional<int> level);
    std::optional<int> DrawDiceLevel(int highestLevel) const;

    // Shows the praise text over `pos` and returns its label, or nothing when it has no layout.
    engine::Ref<engine::RectTransform> ShowPraise(int amount, int comboCount, engine::Vector3 pos);
    // The in-game high score follows the score once it has been passed.
    void FollowHighScore();
};

}  // namespace dice
