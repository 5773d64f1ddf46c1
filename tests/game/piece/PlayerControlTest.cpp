#include <cmath>
#include <limits>

#include "game/piece/PlayerControlFixture.h"
#include "input/TouchManager.h"

namespace dice::testing {
namespace {

using engine::TouchPhase;
using engine::Vector2;

// By column x, then row y. A few dice, none of them next to an equal one, and the highest below 6 so
// the next piece is always a pair.
const PlayerControlFixture::Levels kSparseBoard = {
    {1, 0, 0, 0, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 3, 0}, {2, 0, 0, 0, 0},
};

class PlayerControlTest : public PlayerControlFixture {
protected:
    // A finger that grabs the piece and drags it until the holder's centre is over `target`, still down.
    void DragTo(Vector2 target) {
        const Vector2 start = holderPosition();
        Touch(TouchPhase::Began, start);
        Touch(TouchPhase::Moved, start + (target - start) * (0.5f / (target - start).magnitude()));
        Touch(TouchPhase::Moved, target);
    }

    static std::vector<bool> MarkersShown() {
        std::vector<bool> shown;
        for (const auto& marker : game().PlacableTile) shown.push_back(marker->activeSelf());
        return shown;
    }
};

struct DropCase {
    const char* what;
    std::vector<int> piece;
    int taps;
    Vector2 target;
    std::vector<std::array<int, 2>> tiles;  // where the dice land, in the piece's order
};

TEST_F(PlayerControlTest, ADropPutsEveryDieOnItsTileAfterSavingTheUndoSlotsAndScoresEachDie) {
    const DropCase cases[] = {
        {"single die", {3}, 0, {1, 1}, {{{1, 1}}}},
        {"flat pair", {4, 1}, 0, {2.5f, 2}, {{{2, 2}}, {{3, 2}}}},
        {"upright pair", {5, 2}, 1, {1, 2.5f}, {{{1, 3}}, {{1, 2}}}},
    };
    StartNewGame();
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(kSparseBoard, c.piece);
        for (int i = 0; i < c.taps; ++i) {
            Rotate();
            WaitForPiece();
        }
        const int scoreBefore = game().GetScore();
        const int lerpBefore = game().GetLerpScore();

        DragTo(c.target);
        EXPECT_EQ(MarkersShown(), (std::vector<bool>{true, c.piece.size() == 2}));
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            const auto& marker = game().PlacableTile[i]->transform().position();
            EXPECT_EQ(marker.xy(),
                      Vector2(static_cast<float>(c.tiles[i][0]), static_cast<float>(c.tiles[i][1])));
        }
        Touch(TouchPhase::Ended, c.target);

        // In the frame of the release every die is on its tile and has credited its own level.
        EXPECT_EQ(holder().transform().childCount(), 0);
        int levels = 0;
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            EXPECT_EQ(tile(c.tiles[i][0], c.tiles[i][1]).tileLevel, c.piece[i]);
            levels += c.piece[i];
        }
        EXPECT_EQ(game().GetLerpScore(), lerpBefore + levels);
        EXPECT_TRUE(game().isMidGame);
        EXPECT_EQ(MarkersShown(), (std::vector<bool>{false, false}));
        // The undo slots hold the game as it was before the drop.
        const auto undoBoard = SaveManager::LoadPlayBoard(SaveType::UndoBoard);
        ASSERT_TRUE(undoBoard);
        for (const auto& t : c.tiles)
            EXPECT_EQ((*undoBoard)[static_cast<size_t>(t[0] * kSide + t[1])].tileLevel, 0);
        const auto undoPiece = SaveManager::LoadPlayDice(SaveType::UndoPlayDice);
        ASSERT_TRUE(undoPiece);
        ASSERT_EQ(undoPiece->size(), c.piece.size());
        for (size_t i = 0; i < c.piece.size(); ++i) EXPECT_EQ((*undoPiece)[i].diceLevel, c.piece[i]);
        const auto undoScore = SaveManager::LoadScore(SaveType::UndoScore);
        ASSERT_TRUE(undoScore);
        EXPECT_EQ(undoScore->front().score, scoreBefore);

        // Spawning stays flagged until the next piece has flown all the way in.
        while (game().isSpawningPlayDice) {
            ASSERT_TRUE(control().isDiceMoving || holder().transform().childCount() > 0);
            Frame();
            ASSERT_LT(engine::Time::frameCount(), 100000u);
        }
        ASSERT_GT(holder().transform().childCount(), 0);
        for (int i = 0; i < holder().transform().childCount(); ++i) {
            EXPECT_EQ(die(i).localScale(), engine::Vector3::one());
        }
        WaitForPiece();
        EXPECT_EQ(holderPosition(), control().originalPos.xy());
        EXPECT_EQ(game().GetScore(), scoreBefore + levels);
    }
}

TEST_F(PlayerControlTest, AReleaseOverATakenTileOrBesideTheBoardSendsThePieceBack) {
    const DropCase cases[] = {
        {"single die over a taken tile", {4}, 0, {3, 3}, {}},
        {"single die below the board", {4}, 0, {2, -1}, {}},
        {"single die left of the board", {4}, 0, {-0.6f, 2}, {}},
        // The first die's refusal must stand even though the second die's tile is free.
        {"pair with its first die over a taken tile", {4, 1}, 0, {3.5f, 3}, {}},
        {"pair with its second die over a taken tile", {4, 1}, 0, {2.5f, 3}, {}},
        {"pair with its second die beside the board", {4, 1}, 0, {4.5f, 2}, {}},
        // Rounding halves to even: both dice name the free tile (2, 1), which could take only one.
        {"pair with its centre on a tile's edge", {4, 1}, 0, {2, 1}, {}},
    };
    StartNewGame();
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(kSparseBoard, c.piece);
        const std::vector<Vector2> restingDice = DiceLocal();
        const int lerpBefore = game().GetLerpScore();

        DragTo(c.target);
        EXPECT_TRUE(control().isDiceMoving);
        EXPECT_FALSE(control().isPlacable);
        EXPECT_EQ(MarkersShown(), (std::vector<bool>{false, false}));
        Touch(TouchPhase::Ended, c.target);
        WaitForPiece();

        EXPECT_EQ(holderPosition(), control().originalPos.xy());
        EXPECT_EQ(DiceLocal(), restingDice);
        for (int i = 0; i < holder().transform().childCount(); ++i) {
            EXPECT_EQ(die(i).localScale(), engine::Vector3::one());
        }
        EXPECT_EQ(BoardLevels(), kSparseBoard);
        EXPECT_EQ(game().GetLerpScore(), lerpBefore);
        EXPECT_EQ(FileText(SaveType::UndoBoard).value_or(""), "");
        EXPECT_EQ(grabArea().radius, PlayerControl::kRestRadius);
    }
}

// The next piece is not to be taken while it flies into the holder: a pair's dice are not yet a tile
// apart, and the fly-in would go on moving a die already handed to a tile.
TEST_F(PlayerControlTest, APieceFlyingInIsTakenOnlyOnceItRests) {
    StartNewGame();
    Arrange(kSparseBoard, {3});
    Drop(2, 2);
    for (int frame = 0; frame < 120 && !(game().isSpawningPlayDice && holder().transform().childCount() > 0);
         ++frame)
        Frames(1);
    ASSERT_TRUE(game().isSpawningPlayDice);
    DragTo({1, 1});
    EXPECT_FALSE(control().isDiceMoving);
    Touch(TouchPhase::Ended, {1, 1});
    WaitForPiece();
    EXPECT_EQ(BoardLevels()[1][1], 0);
    EXPECT_EQ(holderPosition(), control().originalPos.xy());
    EXPECT_TRUE(grabArea().enabled());
}

TEST_F(PlayerControlTest, TapsTurnAPairClockwiseAQuarterAtATimeAndNeverASingleDie) {
    StartNewGame();
    Arrange(kSparseBoard, {5, 2});
    const std::vector<std::vector<Vector2>> turns = {
        {{0, 0.5f}, {0, -0.5f}}, {{0.5f, 0}, {-0.5f, 0}}, {{0, -0.5f}, {0, 0.5f}}, {{-0.5f, 0}, {0.5f, 0}}};
    for (const auto& expected : turns) {
        Rotate();
        EXPECT_TRUE(control().isRotating);
        EXPECT_FALSE(grabArea().enabled());
        WaitForPiece();
        EXPECT_EQ(DiceLocal(), expected);
        EXPECT_EQ(PieceLevels(), (std::vector<int>{5, 2}));
    }
    EXPECT_EQ(holderPosition(), control().originalPos.xy());

    Arrange(kSparseBoard, {3});
    Rotate();
    EXPECT_FALSE(control().isRotating);
    Frames(10);
    EXPECT_EQ(DiceLocal(), (std::vector<Vector2>{{0, 0}}));
}

TEST_F(PlayerControlTest, ADragOfExactlyATenthIsATapAndNoTouchCountsWhileInputIsOff) {
    StartNewGame();
    Arrange(kSparseBoard, {5, 2});
    const engine::Camera& camera = *engine::Camera::main();
    const Vector2 down = camera.WorldToScreenPoint(holder().transform().position()).xy();
    const float startX = camera.ScreenToWorldPoint(engine::Vector3(down)).x;
    // The farthest drag to the right that the game measures as no more than 0.1 world units, and the
    // next one a float step further. (Near x = 2 world points are too coarse for a difference of exactly
    // 0.1f, so these two are the boundary.)
    auto measured = [&](float dx) {
        return camera.ScreenToWorldPoint(engine::Vector3(down.x + dx, down.y)).x - startX;
    };
    auto further = [](float dx) { return std::nextafter(dx, std::numeric_limits<float>::max()); };
    float dx = 0.1f * camera.pixelsPerUnit();
    while (measured(dx) > 0.1f) dx = std::nextafter(dx, 0.0f);
    while (measured(further(dx)) <= 0.1f) dx = further(dx);
    ASSERT_NEAR(measured(dx), 0.1f, 1e-6f);
    float liftDx = further(dx);
    while (measured(liftDx) <= 0.1f) liftDx = further(liftDx);

    runner().Touch(TouchPhase::Began, down);
    runner().Touch(TouchPhase::Moved, {down.x + dx, down.y});
    EXPECT_FALSE(control().isDiceMoving);
    EXPECT_EQ(holderPosition(), control().originalPos.xy());
    runner().Touch(TouchPhase::Ended, {down.x + dx, down.y});
    EXPECT_TRUE(control().isRotating);
    WaitForPiece();
    EXPECT_EQ(DiceLocal(), (std::vector<Vector2>{{0, 0.5f}, {0, -0.5f}}));

    runner().Touch(TouchPhase::Began, down);
    runner().Touch(TouchPhase::Moved, {down.x + liftDx, down.y});
    EXPECT_TRUE(control().isDiceMoving);
    runner().Touch(TouchPhase::Ended, {down.x + liftDx, down.y});
    WaitForPiece();
    EXPECT_EQ(DiceLocal(), (std::vector<Vector2>{{0, 0.5f}, {0, -0.5f}}));

    GameController::IsInputEnabled.Take(InputHold::Settings);
    Rotate();
    Drop(1, 1);
    Frames(30);
    EXPECT_EQ(DiceLocal(), (std::vector<Vector2>{{0, 0.5f}, {0, -0.5f}}));
    EXPECT_EQ(holderPosition(), control().originalPos.xy());
    EXPECT_FALSE(control().isDiceMoving);
    EXPECT_EQ(tile(1, 1).tileLevel, 0);
}

TEST_F(PlayerControlTest, ADropThatStartsMergesLeavesTheNextPieceToTheMergeQueue) {
    StartNewGame();
    Levels levels = kSparseBoard;
    levels[0][2] = 2;
    levels[1][2] = 2;
    Arrange(levels, {2});
    Drop(2, 2);
    // Past the release's 0.2 s the board is merging, so the release asks for nothing.
    Frames(15);
    EXPECT_TRUE(board().isMerging);
    EXPECT_EQ(holder().transform().childCount(), 0);
    EXPECT_TRUE(grabArea().enabled());
    // A finger dragging the empty holder meanwhile drops nothing and keeps the undo of the real drop.
    const std::optional<std::string> undoBoard = FileText(SaveType::UndoBoard);
    DragTo({3, 1});
    EXPECT_FALSE(control().isDiceMoving);
    Touch(TouchPhase::Ended, {3, 1});
    EXPECT_EQ(FileText(SaveType::UndoBoard), undoBoard);
    EXPECT_EQ(holderPosition(), control().originalPos.xy());
    ASSERT_TRUE(RunUntil([] { return holder().transform().childCount() > 0; }));
    // The piece came after the whole chain: the group is already one die of the next level.
    EXPECT_EQ(tile(2, 2).tileLevel, 3);
    EXPECT_EQ(tile(0, 2).tileLevel, 0);
    EXPECT_EQ(tile(1, 2).tileLevel, 0);
    EXPECT_TRUE(board().mergeStack.empty());
    EXPECT_LE(holder().transform().childCount(), 2);
}

TEST_F(PlayerControlTest, UndoRestoresTheSavedPieceFlatAndAnUnusableSlotLeavesThePieceAlone) {
    StartNewGame();
    Arrange(kSparseBoard, {3, 1});
    Rotate();
    WaitForPiece();
    Drop(1, 2.5f);
    WaitForPiece();
    const engine::Ref<engine::GameObject> spawned = &die(0).gameObject();

    game().StartRoutine(board().UndoBoard());
    game().StartRoutine(control().UndoPlayDice());
    // The old piece is gone by the frame in which the restored one appears; the two never stay together.
    for (int i = 0; i < 4; ++i) {
        Frame();
        EXPECT_LE(holder().transform().childCount(), 2);
        if (holder().transform().childCount() > 0 && &die(0).gameObject() != spawned.get()) {
            EXPECT_FALSE(spawned);
        }
    }
    EXPECT_EQ(PieceLevels(), (std::vector<int>{3, 1}));
    EXPECT_EQ(DiceLocal(), (std::vector<Vector2>{{-0.5f, 0}, {0.5f, 0}}));
    EXPECT_EQ(BoardLevels(), kSparseBoard);
    EXPECT_EQ(FileText(SaveType::UndoPlayDice).value_or(""), "");

    fixture_.data().Write(SaveManager::FileName(SaveType::UndoPlayDice), "[{\"diceLevel\":9}]");
    const engine::Ref<engine::GameObject> kept = &die(0).gameObject();
    const int errorsBefore = Errors();
    game().StartRoutine(control().UndoPlayDice());
    Frames(3);
    EXPECT_TRUE(kept);
    EXPECT_EQ(PieceLevels(), (std::vector<int>{3, 1}));
    EXPECT_EQ(Errors(), errorsBefore + 1);
    EXPECT_EQ(FileText(SaveType::UndoPlayDice), "[{\"diceLevel\":9}]");
}

enum class Leave { Home, Quit };
void PrintTo(Leave leave, std::ostream* os) { *os << (leave == Leave::Home ? "home" : "quit"); }

class PlayerControlResumeTest : public PlayerControlTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(PlayerControlResumeTest, AGameLeftDuringPlayResumesWithItsBoardPieceAndScoreThePairLyingFlat) {
    StartNewGame();
    Arrange(kSparseBoard, {4, 1});
    Drop(2.5f, 2);
    WaitForPiece();
    ASSERT_EQ(holder().transform().childCount(), 2);
    Rotate();
    WaitForPiece();
    const Levels boardBefore = BoardLevels();
    const std::vector<int> pieceBefore = PieceLevels();
    const int scoreBefore = game().GetScore();
    const std::optional<std::string> savedPiece = FileText(SaveType::ResumeDice);

    if (GetParam() == Leave::Home) {
        game().ReturnHome();
    } else {
        fixture_.Relaunch();
    }
    ASSERT_TRUE(RunUntil([] {
        return GameController::instance && GameController::instance->resumeBtn->activeInHierarchy() &&
               Interactable(*GameController::instance->resumeBtn);
    }));
    Tap(*game().resumeBtn);
    // The restored dice appear at the end of the frame after the tap.
    Frames(2);
    WaitForPiece();

    EXPECT_FALSE(game().mainMenu->activeInHierarchy());
    EXPECT_EQ(BoardLevels(), boardBefore);
    EXPECT_EQ(PieceLevels(), pieceBefore);
    EXPECT_EQ(DiceLocal(), (std::vector<Vector2>{{-0.5f, 0}, {0.5f, 0}}));
    EXPECT_EQ(game().GetScore(), scoreBefore);
    EXPECT_EQ(FileText(SaveType::ResumeDice), savedPiece);
}

INSTANTIATE_TEST_SUITE_P(HomeOrQuit, PlayerControlResumeTest, ::testing::Values(Leave::Home, Leave::Quit),
                         [](const auto& info) { return info.param == Leave::Home ? "Home" : "Quit"; });

TEST_F(PlayerControlTest, AResumedBoardRegathersEqualNeighboursNextToTheRestoredPiece) {
    std::vector<TileInfo> tiles;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y)
            tiles.push_back({TileName(x, y), x == 1 && (y == 2 || y == 3) ? 3 : 0});
    }
    tiles[0].tileLevel = 1;
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
    SaveManager::WritePlayDice(SaveType::ResumeDice, {{2}, {5}});
    SaveManager::WriteScore(SaveType::ResumeScore, 40);
    fixture_.Relaunch();
    ASSERT_TRUE(RunUntil([] { return Interactable(*GameController::instance->resumeBtn); }));
    Tap(*game().resumeBtn);
    // The restored dice appear at the end of the frame after the tap.
    Frames(2);
    WaitForPiece();

    // Column-major, (1, 3) is checked after (1, 2): it ends holding both dice, and each names the other.
    EXPECT_EQ(tile(1, 3).transform().childCount(), 2);
    EXPECT_EQ(tile(1, 2).transform().childCount(), 0);
    EXPECT_EQ(tile(1, 2).finalTile.get(), &tile(1, 3).gameObject());
    EXPECT_EQ(tile(1, 3).finalTile.get(), &tile(1, 2).gameObject());
    EXPECT_TRUE(tile(1, 2).isOccupied);
    EXPECT_EQ(PieceLevels(), (std::vector<int>{2, 5}));
    EXPECT_EQ(DiceLocal(), (std::vector<Vector2>{{-0.5f, 0}, {0.5f, 0}}));
    EXPECT_EQ(game().GetScore(), 40);
}

// The piece control's touch handlers live in static lists; they must not outlive the scene that
// holds the control, or the next touch would call into a freed object.
TEST(PlayerControlTeardownTest, ThePieceControlsTouchHandlersGoWithItsScene) {
    const auto counts = [] {
        return std::vector<size_t>{TouchManager::OnTouchDown.count(), TouchManager::OnTouchDrag.count(),
                                   TouchManager::OnTouchUp.count()};
    };
    {
        GameFixture fixture;
        fixture.Frames(1);
        EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1}));
        fixture.Relaunch();
        fixture.Frames(1);
        EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1}));
    }
    EXPECT_EQ(counts(), (std::vector<size_t>{0, 0, 0}));
}

}  // namespace
}  // namespace dice::testing
