#include <gtest/gtest.h>

#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/piece/PlayerControlFixture.h"
#include "persistence/PlayerInfo.h"

namespace dice::testing {
namespace {

struct Orders {
    int body;
    int face;
    int snow;
};

Orders OrdersOf(const engine::GameObject& die) {
    return {die.GetComponent<engine::SpriteRenderer>()->sortingOrder(), Dice::FaceOf(die)->sortingOrder(),
            Dice::SnowOf(die)->sortingOrder()};
}

// The snow decoration sits on the face, the face on the body, wherever the die is.
void ExpectLayered(const engine::GameObject& die, int body) {
    const Orders orders = OrdersOf(die);
    EXPECT_EQ(orders.body, body) << die.name();
    EXPECT_GT(orders.face, orders.body) << die.name();
    EXPECT_GT(orders.snow, orders.face) << die.name();
}

class CarriedPieceTest : public PlayerControlFixture {
protected:
    // The finger down on the piece and moved to `world`, still down.
    void Carry(engine::Vector2 world) {
        Touch(engine::TouchPhase::Began, holderPosition());
        Touch(engine::TouchPhase::Moved, holderPosition() + engine::Vector2{0, 0.5f});
        Touch(engine::TouchPhase::Moved, world);
    }
};

// With the Christmas theme the snow is drawn over the die in the holder too, and a carried piece is
// drawn over the UI (the score ribbon, the buttons) until it lands or glides back.
TEST_F(CarriedPieceTest, DiceAreLayeredInTheHolderOnTheBoardAndWhileCarried) {
    StartNewGame();
    game().SetDiceTheme("Christmas");
    Arrange(Levels(kSide, std::vector<int>(kSide, 0)), {2, 1});
    constexpr int kCarried = engine::SceneRenderer::kAboveOverlayOrder;
    for (int i = 0; i < 2; ++i) ExpectLayered(die(i).gameObject(), 4);

    Carry({2.5f, 2});
    ASSERT_TRUE(control().isDiceMoving);
    for (int i = 0; i < 2; ++i) ExpectLayered(die(i).gameObject(), kCarried);

    Touch(engine::TouchPhase::Ended, {2.5f, 2});
    WaitForPiece();
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{3, 2}}) {
        ASSERT_EQ(tile(x, y).transform().childCount(), 1);
        ExpectLayered(tile(x, y).transform().GetChild(0)->gameObject(), 1);
    }

    // Beside the board: the piece glides back and sinks below the UI again.
    Carry({-3, 2});
    Touch(engine::TouchPhase::Ended, {-3, 2});
    WaitForPiece();
    for (int i = 0; i < holder().transform().childCount(); ++i) ExpectLayered(die(i).gameObject(), 4);
}

struct CarryCase {
    const char* what;
    int pieceAboveFinger;
    engine::Vector2 finger;
    // The tile the single die lands on.
    int x;
    int y;
};

// The setting only moves the piece: the drop goes where the die is, not where the finger is.
TEST_F(CarriedPieceTest, PieceAboveFingerCarriesThePieceATileHigher) {
    const CarryCase cases[] = {
        {"off: under the finger", 0, {2, 2}, 2, 2},
        {"on: a tile above the finger", 1, {2, 1.95f}, 2, 3},
    };
    for (const auto& [what, setting, finger, x, y] : cases) {
        SCOPED_TRACE(what);
        PlayerInfo::SetPieceAboveFinger(setting);
        StartNewGame();
        Arrange(Levels(kSide, std::vector<int>(kSide, 0)), {3});

        Carry(finger);
        const engine::Vector2 piece = holderPosition();
        EXPECT_NEAR(piece.x, finger.x, 1e-4f);
        EXPECT_NEAR(piece.y, finger.y + (setting ? 1.1f : 0), 1e-4f);
        Touch(engine::TouchPhase::Ended, finger);
        WaitForPiece();
        EXPECT_EQ(tile(x, y).tileLevel, 3);
        EXPECT_EQ(tile(2, 2).tileLevel == 3, !setting) << "the tile under the finger";
    }
}

// A panel that takes the input while the piece is carried (a score goal reached by the last drop's count)
// leaves the finger nothing to drop: the piece glides back to the holder at once, the finger's lift drops
// nothing, and once the panel is gone the piece is picked up from the holder as ever.
TEST_F(CarriedPieceTest, APanelThatTakesTheInputMidCarrySendsThePieceBackToTheHolder) {
    StartNewGame();
    Arrange(Levels(kSide, std::vector<int>(kSide, 0)), {3});
    Carry({2, 2});
    ASSERT_TRUE(control().isDiceMoving);

    GameController::IsInputEnabled.Take(InputHold::Settings);
    Touch(engine::TouchPhase::Moved, {3, 3});
    Frames(30);
    EXPECT_FALSE(control().isDiceMoving);
    EXPECT_EQ(holderPosition(), control().originalPos.xy());
    EXPECT_EQ(die(0).localScale(), engine::Vector3::one());
    Touch(engine::TouchPhase::Ended, {3, 3});
    Frames(30);
    EXPECT_EQ(holderPosition(), control().originalPos.xy());
    EXPECT_EQ(tile(2, 2).tileLevel + tile(3, 3).tileLevel, 0) << "nothing was dropped";

    GameController::IsInputEnabled.Release(InputHold::Settings);
    Carry({1, 1});
    Touch(engine::TouchPhase::Ended, {1, 1});
    WaitForPiece();
    EXPECT_EQ(tile(1, 1).tileLevel, 3);
}

// The runner's drop step names where the piece must land, so scripts and the bot play the same with the
// setting on.
TEST_F(CarriedPieceTest, TheDropStepAimsThePieceNotTheFinger) {
    PlayerInfo::SetPieceAboveFinger(1);
    StartNewGame();
    Arrange(Levels(kSide, std::vector<int>(kSide, 0)), {3});
    Drop(1, 1);
    WaitForPiece();
    EXPECT_EQ(tile(1, 1).tileLevel, 3);
}

}  // namespace
}  // namespace dice::testing
