/*
 * Brings a game to a known position for the power-up tests and reads its state back. Resume writes
 * the preferences and the save slots, presses the resume button and waits in Settle; after that a
 * test acts with Drop, TouchWorld or a tap and compares snapshots such as Levels and Piece. The
 * accessors go through fixture_ on each call and keep no pointers, so they also serve after a
 * relaunch.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"
#include "services/AnalyticsManager.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {

// Levels by column and row, as the board holds them; 0 is a free tile.
using Grid = std::array<std::array<int, 5>, 5>;

// The defaults give an empty board, a piece of a single one, and both power-ups unlocked with
// three charges, so a test sets just what it depends on.
struct PowerUpSetup {
    Grid board{};
    std::vector<int> piece{1};
    int score = 10;
    int undoCount = 3;
    int bombCount = 3;
    bool undoUnlocked = true;
    bool bombUnlocked = true;
};

// A returning player resumes a known game (board, piece, score) with the power-ups set in the
// preferences, as a player who had unlocked them would.
class PowerUpTest : public ::testing::Test {
protected:
    // All preferences and slots are written before the button is pressed, since the press loads
    // them. A failed ASSERT ends Resume but not the test that called it.
    void Resume(const PowerUpSetup& setup) {
        fixture_.preferences().SetInt("UndoUnlocked", setup.undoUnlocked ? 1 : 0);
        fixture_.preferences().SetInt("BombUnlocked", setup.bombUnlocked ? 1 : 0);
        fixture_.preferences().SetInt("UndoCount", setup.undoCount);
        fixture_.preferences().SetInt("BombCount", setup.bombCount);
        std::vector<TileInfo> tiles;
        for (int x = 0; x < 5; ++x) {
            // Writes all 25 tiles, free ones as level 0, each with its name: the last record is
            // (4.0, 4.0).
            for (int y = 0; y < 5; ++y) tiles.push_back({TileName(x, y), setup.board[x][y]});
        }
        SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
        std::vector<DiceInfo> dice;
        for (int level : setup.piece) dice.push_back({level});
        SaveManager::WritePlayDice(SaveType::ResumeDice, dice);
        SaveManager::WriteScore(SaveType::ResumeScore, setup.score);
        fixture_.Frames(1);
        auto* resume = fixture_.Find<engine::Button>("resumeBtn");
        ASSERT_NE(resume, nullptr);
        ASSERT_TRUE(fixture_.RunUntil([resume] { return resume->IsInteractable(); }));
        ASSERT_TRUE(fixture_.Tap("resumeBtn"));
        ASSERT_TRUE(Settle());
        // Cleared last, so the log counts in a test begin after the resume and leave out what
        // loading wrote.
        engine::Log::ClearCapture();
    }

    // Until the board is still and the piece rests in the holder, ready to be dragged.
    bool Settle() {
        // Lets input that was just sent take effect; otherwise the condition below could find the
        // board still idle and succeed before the drop had begun.
        fixture_.Frames(2);
        // If the wait succeeds, 30 more frames run and the comma expression yields true. If it
        // fails, the && skips them and Settle returns false.
        return fixture_.RunUntil([this] {
            const GameController& g = fixture_.game();
            return !board().isMerging && board().mergeStack.empty() && !g.isSpawningPlayDice &&
                   holder().childCount() > 0 && !control().isDiceMoving;
        }) && (fixture_.Frames(30), true);
    }

    // The tile names in the save slots carry one decimal: x = 3 and y = 4 give (3.0, 4.0).
    static std::string TileName(int x, int y) {
        return "(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)";
    }

    // Returns a copy, so a grid taken before a move can be compared with one taken after it.
    Grid Levels() const {
        Grid levels{};
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) levels[x][y] = tile(x, y).tileLevel;
        }
        return levels;
    }

    std::vector<int> Piece() const {
        std::vector<int> levels;
        for (const engine::Transform* die : holder().children()) {
            // A die already marked for destruction can still hang under the holder, and would be
            // counted beside its replacement.
            if (!die->gameObject().destroyPending())
                levels.push_back(die->gameObject().GetComponent<Dice>()->level);
        }
        return levels;
    }

    // One finger down and up at a world point: a tap on whatever lies there.
    void TouchWorld(float x, float y) {
        const engine::Vector2 screen = engine::Camera::main()->WorldToScreenPoint({x, y, 0}).xy();
        fixture_.runner().Touch(engine::TouchPhase::Began, screen);
        fixture_.runner().Touch(engine::TouchPhase::Ended, screen);
    }

    void Drop(float x, float y) { RunnerSteps::Drop(fixture_.runner(), {x, y}); }

    // How many analytics events of that name have been sent among the recent ones.
    static int EventsNamed(const std::string& name) {
        int count = 0;
        // Without an analytics manager the answer is 0, the same as when no such event was sent.
        if (!AnalyticsManager::instance) return count;
        for (const AnalyticsEvent& event : AnalyticsManager::instance->recentEvents())
            count += event.name == name;
        return count;
    }

    BackgroundTile& tile(int x, int y) const { return *board().allTiles[x][y]; }
    Board& board() const { return fixture_.board(); }
    GameController& game() const { return fixture_.game(); }
    PlayerControl& control() const { return fixture_.control(); }
    engine::Transform& holder() const { return control().transform(); }
    nlohmann::ordered_json PowerUps() const { return fixture_.Dump()["game"]["powerUps"]; }
    // This and the two lookups below dereference the result at once, so the named object must
    // exist. Where it may be missing, call Find and compare with nullptr.
    std::string Text(const char* name) const { return fixture_.Find<engine::Text>(name)->text; }
    bool Interactable(const char* name) const { return fixture_.Find<engine::Button>(name)->interactable(); }
    bool Shown(const char* name) const { return fixture_.Find(name)->activeInHierarchy(); }

    GameFixture fixture_{{.launch = Launch::Returning}};
};

}  // namespace dice::testing
