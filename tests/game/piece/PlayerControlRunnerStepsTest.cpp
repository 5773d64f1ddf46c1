#include <sstream>
#include <string>

#include "game/piece/PlayerControlFixture.h"
#include "scene/GameDump.h"

namespace dice::testing {
namespace {

class PlayerControlRunnerStepsTest : public PlayerControlFixture {
protected:
    int Run(const std::string& script) {
        std::istringstream in(script);
        errors_.str("");
        return runner().RunScript(in, errors_);
    }
    std::ostringstream errors_;
};

// By column x, then row y: two gathered pairs, 1s on (0, 2)-(1, 2) and 2s on (3, 2)-(4, 2), with the free
// (2, 2) between them.
const PlayerControlFixture::Levels kTwoPairs = {
    {1, 0, 1, 0, 2}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 2, 3, 0}, {2, 0, 2, 0, 0},
};

TEST_F(PlayerControlRunnerStepsTest, ScriptStepsTurnAndDropThePieceAndRejectBadArguments) {
    StartNewGame();
    Arrange(kTwoPairs, {5, 4});
    for (const char* bad :
         {R"({"drop": 3})", R"({"drop": [1]})", R"({"drop": ["a", 2]})", R"({"rotate": false})"}) {
        EXPECT_EQ(Run(std::string(bad) + "\n"), engine::HeadlessRunner::kExitMalformed) << bad;
        EXPECT_NE(errors_.str().find("script line 1"), std::string::npos) << errors_.str();
    }
    EXPECT_EQ(Run("{\"rotate\": true}\n{\"seconds\": 0.2}\n"), 0) << errors_.str();
    EXPECT_EQ(DiceLocal(), (std::vector<engine::Vector2>{{0, 0.5f}, {0, -0.5f}}));

    EXPECT_EQ(Run("{\"drop\": [1, 0.5]}\n"), 0) << errors_.str();
    EXPECT_EQ(holder().transform().childCount(), 0);
    EXPECT_EQ(tile(1, 1).tileLevel, 5);
    EXPECT_EQ(tile(1, 0).tileLevel, 4);
}

TEST_F(PlayerControlRunnerStepsTest, TheDumpShowsThePraiseOfAChainWhileItIsUp) {
    StartNewGame();
    Arrange(kTwoPairs, {1});
    EXPECT_EQ(fixture_.Dump()["praise"]["visible"], false);

    // The 1s merge on (2, 2) into a 2, which pulls in the pair of 2s: a chain of two merges.
    ASSERT_EQ(Run("{\"drop\": [2, 2]}\n"), 0) << errors_.str();
    ASSERT_TRUE(RunUntil([] { return DumpPraise()["visible"] == true; }));
    const nlohmann::ordered_json expected = {{"text", "Great!"}, {"points", "+19 points"}, {"visible", true}};
    EXPECT_EQ(fixture_.Dump()["praise"], expected);

    ASSERT_TRUE(RunUntil([] { return DumpPraise()["visible"] == false; }));
    EXPECT_EQ(tile(2, 2).tileLevel, 3);
}

// A restart reloads the scene at the next frame, in the middle of the drop that follows it: the step
// must reach the new scene's camera, not the freed one.
TEST_F(PlayerControlRunnerStepsTest, ADropRightAfterARestartTouchesThroughTheNewScenesCamera) {
    StartNewGame();
    const std::string script = R"({"tap": "SettingBtn"}
{"seconds": 0.5}
{"tap": "Restart"}
{"drop": [2, 2]}
)";
    EXPECT_EQ(Run(script), 0) << errors_.str();
    WaitForPiece();
}

}  // namespace
}  // namespace dice::testing
