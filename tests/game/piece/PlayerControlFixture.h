#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {

// The full game scene of a returning player, with the helpers the input tests share. Every touch goes
// through the platform's touch queue, the touch dispatcher and the play dice control, as a finger does.
class PlayerControlFixture : public ::testing::Test {
public:
    // Tile levels by column x, then row y.
    using Levels = std::vector<std::vector<int>>;

protected:
    static constexpr int kSide = 5;

    // Straight into a new game, with the first piece resting and the board idle.
    void StartNewGame() {
        ASSERT_TRUE(fixture_.StartNewGame());
        WaitForPiece();
    }

    // The piece can be handled, as a player sees it: it rests in the holder, nothing flies or merges.
    static bool PieceReady() {
        const GameController& g = game();
        return GameController::IsInputEnabled && g.isGameStarted && !g.isSpawningPlayDice &&
               !g.isGameStarting && !board().isMerging && board().mergeStack.empty() &&
               holder().transform().childCount() > 0 && grabArea().enabled() && !control().isDiceMoving &&
               !control().isRotating;
    }
    void WaitForPiece() {
        ASSERT_TRUE(RunUntil([] { return PieceReady(); })) << "the piece never became ready";
    }
    bool RunUntil(const std::function<bool()>& done) { return fixture_.RunUntil(done); }

    // Replaces the board's dice with `levels` (by column, then row; 0 a free tile) and the piece with
    // `piece` through the undo slots and the game's own restore routines, so the board is as the game
    // builds it (equal neighbours gathered). The undo slots are empty afterwards.
    void Arrange(const Levels& levels, const std::vector<int>& piece) {
        std::vector<TileInfo> tiles;
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) tiles.push_back({TileName(x, y), levels[x][y]});
        }
        std::vector<DiceInfo> dice;
        for (int level : piece) dice.push_back({level});
        SaveManager::WritePlayBoard(SaveType::UndoBoard, tiles);
        SaveManager::WritePlayDice(SaveType::UndoPlayDice, dice);
        game().StartRoutine(board().UndoBoard());
        game().StartRoutine(control().UndoPlayDice());
        // The board's dice appear at the end of the next frame.
        Frames(2);
        WaitForPiece();
    }

    void Frame() { fixture_.Frames(1); }
    void Frames(int n) { fixture_.Frames(n); }
    engine::HeadlessRunner& runner() { return fixture_.runner(); }

    void Drop(float x, float y) { ASSERT_TRUE(RunnerSteps::Drop(runner(), {x, y}).ok()); }
    void Rotate() { ASSERT_TRUE(RunnerSteps::Rotate(runner()).ok()); }
    // One frame of the first finger at a world point.
    void Touch(engine::TouchPhase phase, engine::Vector2 world) {
        runner().Touch(phase, engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world)).xy());
    }
    void Tap(const engine::GameObject& control) { ASSERT_TRUE(fixture_.Tap(control.name())); }

    static std::string TileName(int x, int y) {
        return "(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)";
    }
    static bool Interactable(const engine::GameObject& object) {
        const auto* button = object.GetComponent<engine::Button>();
        return button && button->IsInteractable();
    }
    static GameController& game() { return *GameController::instance; }
    static Board& board() { return *Board::instance; }
    static PlayerControl& control() { return *PlayerControl::instance; }
    static BackgroundTile& tile(int x, int y) { return *board().allTiles[x][y]; }
    static engine::GameObject& holder() { return PlayerControl::instance->gameObject(); }
    static engine::CircleCollider2D& grabArea() { return *holder().GetComponent<engine::CircleCollider2D>(); }
    static engine::Transform& die(int i) { return *holder().transform().GetChild(i); }
    static engine::Vector2 holderPosition() { return holder().transform().position().xy(); }

    static Levels BoardLevels() {
        Levels levels(kSide, std::vector<int>(kSide));
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) levels[x][y] = tile(x, y).tileLevel;
        }
        return levels;
    }
    static std::vector<int> PieceLevels() {
        std::vector<int> levels;
        for (const engine::Transform* d : holder().transform().children()) {
            levels.push_back(d->gameObject().GetComponent<Dice>()->level);
        }
        return levels;
    }
    static std::vector<engine::Vector2> DiceLocal() {
        std::vector<engine::Vector2> local;
        for (const engine::Transform* d : holder().transform().children())
            local.push_back(d->localPosition().xy());
        return local;
    }

    std::optional<std::string> FileText(SaveType slot) {
        return fixture_.data().Read(SaveManager::FileName(slot));
    }
    static int Errors() { return engine::Log::Count(engine::Log::Level::Error); }

    GameFixture fixture_{{.launch = Launch::Returning, .seed = 5}};
};

}  // namespace dice::testing
