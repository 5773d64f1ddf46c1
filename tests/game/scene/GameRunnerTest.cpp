/*
 * Checks two ways of looking at a running game from outside: the JSON state dump and the
 * line-by-line script runner. Both tests launch a returning player's game through GameFixture and
 * let simulated time pass before they look. The first reads the dump's "game" section, where
 * tiles, holder, score, flags, texts, buttons and preferences must agree with a game still waiting
 * behind the menu. The second drives the same runner with a script and confirms the effect through
 * the dump.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/headless/HeadlessRunner.h"
#include "game/support/GameFixture.h"

namespace dice::testing {
namespace {

TEST(GameRunnerTest, DumpCarriesTheGameState) {
    GameFixture fixture({.launch = Launch::Returning});
    // The opening has settled and the first piece has flown into the holder.
    fixture.Seconds(1.5);
    const nlohmann::ordered_json game = fixture.Dump()["game"];

    // A wrong count ends the test here, before the loop runs over the tiles.
    ASSERT_EQ(game["tiles"].size(), 25u);
    int occupied = 0;
    for (const auto& [name, tile] : game["tiles"].items()) {
        SCOPED_TRACE(name);
        // Tiles are keyed by position: "(3.0, 4.0)" has ten characters, which holds while both
        // coordinates are single digits.
        EXPECT_EQ(name.size(), 10u);
        EXPECT_TRUE(tile["finalTile"].is_null());
        EXPECT_FALSE(tile["merging"].get<bool>());
        const bool taken = tile["occupied"].get<bool>();
        occupied += taken ? 1 : 0;
        // Three views of one fact must agree: an occupied tile has exactly one child and a level
        // above zero, an empty one has no child and no positive level.
        EXPECT_EQ(tile["children"].get<int>(), taken ? 1 : 0);
        EXPECT_EQ(tile["level"].get<int>() > 0, taken);
    }
    EXPECT_GT(occupied, 0);

    ASSERT_EQ(game["holder"].size(), 1u);
    EXPECT_GE(game["holder"][0]["level"].get<int>(), 1);
    EXPECT_EQ(game["holder"][0]["localPosition"], nlohmann::ordered_json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(game["score"], 0);
    EXPECT_EQ(game["lerpScore"], 0);
    EXPECT_EQ(game["scoreMark"], 100);
    EXPECT_EQ(game["scoreMarkCount"], 0);
    EXPECT_FALSE(game["flags"]["isGameStarting"].get<bool>());
    EXPECT_FALSE(game["flags"]["isGameStarted"].get<bool>());
    EXPECT_FALSE(game["IsInputEnabled"].get<bool>());
    EXPECT_EQ(game["texts"]["ScoreTxt"], "0");
    EXPECT_EQ(game["texts"]["UndoCountTxt"], "3");
    EXPECT_EQ(game["buttons"]["newGameBtn"], true);
    EXPECT_EQ(game["buttons"]["UndoBtn"], false);
    EXPECT_EQ(game["preferences"]["FirstOpen"], 0);
    EXPECT_EQ(game["preferences"]["ActiveDiceTheme"], "Classic");
}

// The input's steps come with the game's runner.
TEST(GameRunnerTest, ScriptsCanUseTheGameSteps) {
    GameFixture fixture({.launch = Launch::Returning});
    // One JSON step per line. The wait comes first because the menu's button does not take input
    // until the opening has settled.
    std::istringstream script("{\"seconds\": 0.7}\n{\"tap\": \"newGameBtn\"}\n{\"rotate\": true}\n");
    std::ostringstream errors;
    EXPECT_EQ(fixture.runner().RunScript(script, errors), engine::HeadlessRunner::kExitOk) << errors.str();
    EXPECT_TRUE(fixture.Dump()["game"]["flags"]["isGameStarted"].get<bool>());
}

}  // namespace
}  // namespace dice::testing
