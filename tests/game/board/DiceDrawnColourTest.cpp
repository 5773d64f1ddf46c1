#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "board/BackgroundTile.h"
#include "board/Dice.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"

namespace dice::testing {
namespace {

// Drops over the whole board, each followed by the fly-in of the next piece and whatever merges it
// caused; drops that find no room glide back, which is a frame sequence worth watching too.
std::string DropsOverTheBoard() {
    std::ostringstream script;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            script << R"({"drop": [)" << x + 0.5 << ", " << y << "]}\n"
                   << R"({"drop": [)" << x << ", " << y << "]}\n"
                   << R"({"seconds": 0.5})"
                   << "\n";
        }
    }
    return script.str();
}

// Every frame, the body of every die has the colour of the level its face shows, from the frame it
// first appears in: new pieces flying in, merged dice, dice of a restored board. Only the dice of a
// merge under way turn white on purpose as they gather.
TEST(DiceDrawnColourTest, NoFrameDrawsADieWithoutTheColourOfItsFace) {
    for (PlayerDiceTheme theme : {PlayerDiceTheme::Classic, PlayerDiceTheme::Oceanic,
                                  PlayerDiceTheme::Classic2, PlayerDiceTheme::Christmas}) {
        SCOPED_TRACE(std::string(MemberName(theme)));
        GameFixture fixture({.launch = Launch::Returning, .seed = 5, .width = 390, .height = 844});
        fixture.Frames(1);
        fixture.game().SetDiceTheme(std::string(MemberName(theme)));
        ASSERT_TRUE(fixture.StartNewGame());

        int frame = 0;
        int holderDiceSeen = 0;
        fixture.runner().SetFrameListener([&] {
            ++frame;
            for (engine::GameObject* die : fixture.scene().FindGameObjectsWithTag("Dice")) {
                const std::optional<int> level = Dice::FaceLevel(*die);
                ASSERT_TRUE(level) << die->name();
                const engine::Transform* parent = die->transform().parent();
                const auto* tile = parent ? parent->gameObject().GetComponent<BackgroundTile>() : nullptr;
                if (tile && tile->isMerging) continue;
                if (die->transform().parent() == &fixture.game().playDicePos->transform()) ++holderDiceSeen;
                const engine::Color drawn = die->GetComponent<engine::SpriteRenderer>()->color();
                EXPECT_EQ(drawn, Dice::getDiceColor(static_cast<Dice::diceLevel>(*level - 1)))
                    << "frame " << frame << ", a die showing " << *level;
            }
        });
        std::istringstream script(DropsOverTheBoard());
        std::ostringstream errors;
        EXPECT_EQ(fixture.runner().RunScript(script, errors), engine::HeadlessRunner::kExitOk)
            << errors.str();
        fixture.runner().SetFrameListener({});
        EXPECT_GT(holderDiceSeen, 0);
        EXPECT_GT(fixture.game().GetScore(), 20);
    }
}

}  // namespace
}  // namespace dice::testing
