#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "game/ResumeSnapshot.h"
#include "persistence/SaveType.h"

namespace dice {

class ContinueAfterLoss;
class GameController;
class PieceSpawner;
class ScoreKeeper;
class StoredSettings;

// The life of a game: the scene's start-up, starting a new game or resuming the saved one, restarting,
// giving up, returning home, the end of a game, and the undo and resume snapshots taken along the way.
class GameSession {
public:
    GameSession(GameController& game, StoredSettings& settings, ScoreKeeper& scoring, PieceSpawner& spawner,
                ContinueAfterLoss& continueAfterLoss)
        : game_(game),
          settings_(settings),
          scoring_(scoring),
          spawner_(spawner),
          continue_(continueAfterLoss) {}

    bool isGameEnded() const { return isGameEnded_; }
    // A lost game goes on after its continue.
    void Continued() { isGameEnded_ = false; }

    void Start();
    // `type` is "New" or "Resume".
    void StartGame(const std::string& type);
    void Resume();
    // Drops the saved game (the resume slots) and reloads the scene into a new game; giving up is this too.
    void Restart();
    void ReturnHome();
    engine::Routine EndGame();
    // Which of Undo and Bomb may be pressed now.
    void UpdateButtons();

    void SaveJsonUndo();
    // Asks for the resume snapshot: written at the end of this frame, or of the first settled one.
    void SaveJsonResume();

private:
    void ClearSlots(std::initializer_list<SaveType> slots);
    // The resume snapshot's score when all three resume slots hold a whole snapshot; nothing otherwise
    // (a damaged slot has been reported by the save layer).
    std::optional<int> UsableResumeScore();

    GameController& game_;
    StoredSettings& settings_;
    ScoreKeeper& scoring_;
    PieceSpawner& spawner_;
    ContinueAfterLoss& continue_;
    ResumeSnapshot resume_{game_};
    bool isGameEnded_ = false;
};

}  // namespace dice
