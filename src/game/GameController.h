#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/BombPowerUp.h"
#include "game/ContinueAfterLoss.h"
#include "game/GameSession.h"
#include "game/PieceSpawner.h"
#include "game/ScoreKeeper.h"
#include "game/ScoreMarks.h"
#include "game/StoredSettings.h"
#include "game/UndoPowerUp.h"
#include "input/InputGate.h"
#include "piece/PieceHost.h"

namespace engine {
class Button;
class Slider;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

namespace dice {

// The hub of one game: the game flags, the score and its goal, and the scene's user-interface
// references. Each operation forwards to the subsystem it belongs to (GameSession, ScoreKeeper,
// PieceSpawner, StoredSettings); this class holds what they share. It is also the host the board, the
// save layer and the play piece see (GameHost, PieceHost). The power-ups sit above it and are installed.
class GameController : public PieceHost {
public:
    static inline engine::Ref<GameController> instance;
    // Gates the play dice and the Undo button: true exactly when no flow holds the input. Survives scene
    // reloads; the start-up of a scene lets go of the old scene's holds.
    static inline InputGate IsInputEnabled;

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
    // isGameStarting, isMidGame, isGameStarted, scoreMark, scoreMarkCount and the holder of the play dice
    // (playDicePos, found by name when the scene leaves it empty) come from GameHost, isSpawningPlayDice
    // from PieceHost.

    engine::Template diceBreakParticle;
    // Cumulative draw thresholds of the play-dice levels 1 to 5.
    std::vector<int> levelRange;

    void ReturnHome();
    void Restart();
    void Resume();
    // `type` is "New" or "Resume".
    void StartGame(std::string type);

    void SpawnPlayDice(int times) override;
    void PlaySpawnDiceAnim(engine::Ref<engine::GameObject> dice, int times);
    engine::Routine SpawnDiceAnim(engine::Ref<engine::GameObject> dice, engine::Vector3 position);
    void PlayPlacableDiceAnim(engine::Vector3 pos, int index) override;
    void StopPlacableDiceAnim() override;

    void SaveJsonUndo() override;
    void SaveJsonResume();
    int GetScore() const override;
    const InputGate& inputGate() const override { return IsInputEnabled; }

    engine::Routine addScore(int amount, int comboCount, engine::Vector3 pos) override;
    engine::Routine EndGame() override;
    // The end-game panel's give-up: a restart, which drops the saved game.
    void GiveUp();

    // The settings panel's mute buttons.
    void TriggerMuteSFX();
    void TriggerMuteMusic();
    // The theme panel's entries, by member name.
    void SetDiceTheme(std::string theme);
    void SetBG(std::string theme);

    // The power-ups: Undo, the Bomb button's phase and its destruction, and the panels around them. A
    // scene without installed power-ups has neither.
    void InstallPowerUps(std::unique_ptr<UndoPowerUp> undo, std::unique_ptr<BombPowerUp> bomb);
    void Undo();
    void BombPhase();
    engine::Routine EnterBombPhase();
    engine::Routine ExitBombPhase();
    // `picker` is the picked die's own pick handler, which the routine runs on.
    engine::Routine DestroyDie(engine::Ref<engine::GameObject> die, engine::Component& picker);
    void PlayDiceBreakParticle(engine::Vector3 position);
    // From the press that entered the bomb phase to the one (or the explosion) that leaves it. The phase
    // is its hold on the input, whatever panels open and close meanwhile.
    bool InBombPhase() const;
    bool IsDestroyingDie() const;
    void TriggerBombNotice();
    void TriggerUndoNotice();
    engine::Routine TriggerBombNoticeAnim();
    engine::Routine TriggerUndoNoticeAnim();
    engine::Routine AbilityLocked();
    // Stops the ability-locked panel's routine, if one runs, and starts it anew under its name.
    void RestartAbilityLocked();
    // `rewardType` is a RewardType member name: "Undo", "Bomb", "SecondChance", "UndoX2" or "BombX2".
    void ShowRewardedAd(std::string rewardType);

    // The score goals and the continue after a loss.
    engine::Routine ScoreMarkReached() { return scoreMarks_.ScoreMarkReached(); }
    void CloseScoreMarkBtn(std::string origin) { scoreMarks_.CloseScoreMarkBtn(origin); }
    engine::Routine CloseScoreMark() { return scoreMarks_.CloseScoreMark(); }
    void ContinueGame() { continue_.ContinueGame(); }
    engine::Routine ContinueGameAnim() { return continue_.ContinueGameAnim(); }
    // The score of a restored snapshot, shown at once without counting up.
    void RestoreScore(int savedScore);

    void OnOpeningDealt() override;
    void OnMerge() override;

    // Read-only views of the subsystems' state, for the state dump and tests.
    int GetLerpScore() const;
    bool IsGameEnded() const override;
    int GetLastMarkGoal() const;

    // Read-only views: whether a goal is being announced (the state dump, tests), and whether a continue
    // is under way (the power-ups wait for it).
    const ScoreMarks& scoreMarks() const { return scoreMarks_; }
    const ContinueAfterLoss& continueAfterLoss() const { return continue_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Each part is handed the parts it works with; a pair that calls each other is handed each other,
    // and neither uses the other before both are built.
    StoredSettings settings_{*this};
    PieceSpawner spawner_{*this};
    ScoreKeeper scoring_{*this, scoreMarks_};
    ScoreMarks scoreMarks_{*this, scoring_};
    GameSession session_{*this, settings_, scoring_, spawner_, continue_};
    ContinueAfterLoss continue_{*this, session_};
    std::unique_ptr<UndoPowerUp> undo_;
    std::unique_ptr<BombPowerUp> bomb_;
};

}  // namespace dice
