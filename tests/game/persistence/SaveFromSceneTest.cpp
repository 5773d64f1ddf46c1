/*
 * Builds a five by five board, a controller and a dice holder in a scene, saves from them through
 * SaveManager, and checks the result as file text or loaded records. The savers receive the
 * controller, but the board is reached through the static Board::instance, so SetUp must assign it
 * and TearDown must clear it.
 */
#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "game/GameController.h"
#include "game/persistence/PersistenceTest.h"
#include "support/StepPlatform.h"

namespace dice::testing {
namespace {

// The savers read the live scene: the board's tiles, the holder's dice and the controller's score. The
// scene here holds just those real components; no frame runs, so nothing else of the game starts.
class SaveFromSceneTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        auto* board = scene().CreateObject("Board")->AddComponent<Board>();
        Board::instance = board;
        board->allTiles.resize(5);
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                const std::string name = "(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)";
                auto* tile = scene().CreateObject(name)->AddComponent<BackgroundTile>();
                // Gives levels 0 to 6 with a value tied to the position: x = 2, y = 3 is tile 13,
                // and 13 % 7 = 6. The test recomputes this as i % 7.
                tile->tileLevel = (x * 5 + y) % 7;
                board->allTiles[x].push_back(tile);
            }
        }
        controller_ = scene().CreateObject("GameController")->AddComponent<GameController>();
        holder_ = scene().CreateObject("PlayDiceHolder");
        controller_->playDicePos = holder_;
    }

    void TearDown() override {
        // Both statics outlive the scene, which is destroyed with the fixture; left set, they
        // would point at destroyed objects in the next test.
        Board::instance = nullptr;
        GameController::instance = nullptr;
        PersistenceTest::TearDown();
    }

    void AddHolderDie(int level) {
        // Creating the die under the holder's transform is what makes it part of the saved hand;
        // the file lists dice in the order added.
        auto* die = scene().CreateObject("Die", &holder_->transform())->AddComponent<Dice>();
        die->level = level;
    }

    engine::Scene& scene() { return fixture_.scene; }

    testsupport::SceneFixture fixture_;
    GameController* controller_ = nullptr;
    engine::GameObject* holder_ = nullptr;
};

TEST_F(SaveFromSceneTest, SaversCollectTilesDiceAndScoreFromTheScene) {
    // Nothing in this fixture assigns the controller's instance, so adding the component must have
    // done it.
    ASSERT_EQ(GameController::instance.get(), controller_);
    AddHolderDie(4);
    AddHolderDie(2);

    SaveManager::SavePlayBoard(SaveType::UndoBoard, *controller_);
    SaveManager::SavePlayDice(SaveType::UndoPlayDice, *controller_);
    SaveManager::SaveScore(SaveType::UndoScore, *controller_);

    const auto tiles = SaveManager::LoadPlayBoard(SaveType::UndoBoard);
    ASSERT_TRUE(tiles);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ((*tiles)[i].tileName, Board::instance->allTiles[i / 5][i % 5]->gameObject().name());
        EXPECT_EQ((*tiles)[i].tileLevel, i % 7);
    }
    EXPECT_EQ(FileText("UndoPlayDice_save.json"), "[ \n{\"diceLevel\":4}, \n{\"diceLevel\":2}]");
    EXPECT_EQ(FileText("UndoScore_save.json"),
              "[\n{\"score\":" + std::to_string(controller_->GetScore()) + "}]");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveFromSceneTest, AnEmptyHolderSavesAnEmptyArray) {
    SaveManager::SavePlayDice(SaveType::ResumeDice, *controller_);
    EXPECT_EQ(FileText("ResumeDice_save.json"), "[]");
}

TEST_F(SaveFromSceneTest, WithoutABoardNothingIsWrittenAndNothingCrashes) {
    // The board object still exists in the scene; clearing the static alone must make the saver
    // log one error and leave the slot unwritten.
    Board::instance = nullptr;
    SaveManager::SavePlayBoard(SaveType::ResumeBoard, *controller_);
    EXPECT_FALSE(FileExists("ResumeBoard_save.json"));
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
}  // namespace dice::testing
