#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "board/PlaceableTile.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/BindStorage.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "presentation/GameAssets.h"
#include "support/StepPlatform.h"
#include "support/TempDir.h"

namespace dice::testing {

// A die expected on the board: its tile and level.
struct PlacedDie {
    int x;
    int y;
    int level;
};

// What the merge queue handed to the score routine for one chain.
struct HandedChain {
    int points;
    int comboCount;
    bool operator==(const HandedChain&) const = default;
    friend void PrintTo(const HandedChain& c, std::ostream* os) {
        *os << c.points << " points in " << c.comboCount << " merges";
    }
};

// The real board with its 25 tiles, the real game controller and the catalogue from the build's assets,
// in a temporary data directory. The controller's own start-up is skipped (it wires the whole user
// interface); the board only needs its flags, its holder and the few labels the score and end-game
// routines write to.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr int kSide = 5;

    void SetUp() override {
        BindStorage(root_, directory_, store_);
        if (HasFatalFailure()) return;
        PlayerInfo::mirrors() = PlayerMirrors{};
        engine::Random::InitState(7);
        engine::Log::SetConsoleEnabled(false);
        BuildScene();
    }

    static engine::Template TileTemplate() {
        return [](engine::Scene& scene) {
            engine::GameObject* tile = scene.CreateObject("Tile");
            tile->AddComponent<engine::SpriteRenderer>();
            tile->AddComponent<BackgroundTile>();
            tile->AddComponent<PlaceableTile>();
            return tile;
        };
    }

    // Runs the opening (gather, silent merges, first piece) to its end, then empties every tile.
    void StartWithEmptyBoard() {
        RunUntilIdle();
        ClearBoard();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    // Until only the merge queue's coordinator is left running and no merge is waiting.
    void RunUntilIdle() {
        for (int i = 0; i < 1200; ++i) {
            Frame();
            if (scene().routines().count() == 1 && board().mergeStack.empty()) return;
        }
        FAIL() << "the board never came to rest";
    }

    void ClearBoard() {
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                BackgroundTile& t = tile(x, y);
                t.tileLevel = 0;
                t.isOccupied = false;
                t.finalTile = nullptr;
                for (engine::Transform* die : t.transform().children()) scene().Destroy(&die->gameObject());
            }
        }
        Frames(1);
    }

    engine::GameObject* NewDie(int level, engine::Vector3 at = {}) {
        engine::GameObject* die = scene().Instantiate(GameAssets::instance()->dicePrefab, at);
        die->GetComponent<Dice>()->SetLevel(level);
        return die;
    }

    // As the piece release does: the die arrives from above the tile and is handed to it.
    void Drop(int x, int y, int level) {
        BackgroundTile& t = tile(x, y);
        t.setDiceToTile(NewDie(level, t.transform().position() + engine::Vector3{0.3f, -0.4f, 0}));
    }

    void DropAndSettle(const std::vector<PlacedDie>& dice) {
        for (const PlacedDie& d : dice) {
            Drop(d.x, d.y, d.level);
            RunUntilIdle();
        }
    }

    // Every tile: the listed ones hold exactly one die of their level at their centre, all others are
    // empty and free; no tile is lent.
    void ExpectBoard(const std::vector<PlacedDie>& dice) {
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                SCOPED_TRACE(tile(x, y).gameObject().name());
                int level = 0;
                for (const PlacedDie& d : dice) level = d.x == x && d.y == y ? d.level : level;
                BackgroundTile& t = tile(x, y);
                EXPECT_EQ(t.tileLevel, level);
                EXPECT_EQ(t.isOccupied, level > 0);
                EXPECT_FALSE(t.finalTile);
                ASSERT_EQ(t.transform().childCount(), level > 0 ? 1 : 0);
                if (level == 0) continue;
                engine::GameObject& die = t.transform().GetChild(0)->gameObject();
                EXPECT_EQ(die.GetComponent<Dice>()->level, level);
                EXPECT_EQ(die.transform().position(), t.transform().position());
            }
        }
    }

    engine::Scene& scene() { return fixture_.scene; }
    Board& board() { return *board_; }
    GameController& game() { return *game_; }
    BackgroundTile& tile(int x, int y) { return *board().allTiles[x][y]; }
    engine::GameObject& holder() { return *game().playDicePos; }
    static GameAssets& assets() { return *GameAssets::instance(); }
    static int Errors(const std::string& text) { return engine::Log::Count(engine::Log::Level::Error, text); }
    static int Errors() { return engine::Log::Count(engine::Log::Level::Error); }

    engine::DataDirectory& directory() { return *directory_; }

    std::vector<HandedChain> handed;

private:
    void BuildScene() {
        engine::Scene::BuildScope scope(scene());
        game_ = scene().CreateObject("GameController")->AddComponent<GameController>();
        game_->setEnabled(false);
        game_->playDicePos = scene().CreateObject("PlayDiceHolder");
        game_->resumeBtn = MenuButton("resumeBtn");
        game_->newGameBtn = MenuButton("newGameBtn");
        game_->ingameHighScore = Label("ingameHighScore");
        // The chain's praise is placed over its last merge, through the camera.
        scene().CreateObject("Main Camera")->AddComponent<engine::Camera>();
        game_->comboScoreTxt = Label("comboScoreTxt");
        game_->comboScoreTxt->gameObject().AddComponent<engine::RectTransform>();
        Label("points")->transform().SetParent(&game_->comboScoreTxt->transform(), false);
        game_->endGameUI = scene().CreateObject("endGameUI");
        game_->endGameUI->SetActive(false);
        game_->secondChanceBtn = scene().CreateObject("secondChanceBtn");
        game_->levelRange = {10, 18, 24, 28, 31};
        // No score goal is reached here.
        game_->scoreMark = 1000000;
        board_ = scene().CreateObject("Board")->AddComponent<Board>();
        board_->tilePrefab = TileTemplate();
    }

    engine::GameObject* MenuButton(const std::string& name) {
        engine::GameObject* object = scene().CreateObject(name);
        object->AddComponent<engine::Button>()->setInteractable(false);
        return object;
    }

    engine::Text* Label(const std::string& name) {
        return scene().CreateObject(name)->AddComponent<engine::Text>();
    }

    // Notes each chain as the coordinator hands it over: the accumulators hold its total until then.
    void Frame() {
        const HandedChain before{board_ ? board().comboScore : 0, board_ ? board().comboCount : 0};
        fixture_.loop.Frame();
        if (before.comboCount > 0 && board().comboCount == 0) handed.push_back(before);
    }

    testsupport::TempDir temp_{"dice-board"};
    const std::filesystem::path& root_ = temp_.path();
    std::optional<engine::DataDirectory> directory_;
    std::optional<engine::PreferenceStore> store_;
    testsupport::SceneFixture fixture_;
    GameController* game_ = nullptr;
    Board* board_ = nullptr;
};

}  // namespace dice::testing
