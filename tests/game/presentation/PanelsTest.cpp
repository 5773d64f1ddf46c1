#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/piece/PlayerControlFixture.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "presentation/UIController.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {
namespace {

bool Active(const GameFixture& fixture, const char* name) {
    const engine::GameObject* object = fixture.Find(name);
    return object && object->activeInHierarchy();
}

// Drags the piece onto the first free tile through real touches; true when the tile took it.
bool DropPieceOnAFreeTile(GameFixture& fixture) {
    for (const auto& column : fixture.board().allTiles) {
        for (const auto& tile : column) {
            if (tile->isOccupied) continue;
            if (!RunnerSteps::Drop(fixture.runner(), tile->transform().position().xy()).ok()) return false;
            return tile->isOccupied;
        }
    }
    return false;
}

// On the very first launch a game starts under the how-to-play card; the piece waits until the card's
// button closes it.
TEST(PanelsTest, TheHowToPlayCardHoldsThePieceUntilItIsClosed) {
    GameFixture fixture;
    fixture.Frames(1);
    ASSERT_TRUE(fixture.StartNewGame());
    ASSERT_TRUE(Active(fixture, "howToPlayTut"));
    EXPECT_FALSE(GameController::IsInputEnabled);
    EXPECT_FALSE(DropPieceOnAFreeTile(fixture)) << "the piece moved under the card";

    ASSERT_TRUE(fixture.Tap("howToPlayTutOkBtn"));
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_TRUE(DropPieceOnAFreeTile(fixture));
}

// Off by default, switched by its check box with the button sound, kept in the store like the mutes.
TEST(PanelsTest, PieceAboveFingerIsOffUntilChosenAndSurvivesARelaunch) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Seconds(0.7);
    EXPECT_FALSE(fixture.Find("PieceAboveFingerCheck")->activeSelf());
    EXPECT_EQ(PlayerInfo::GetPieceAboveFinger(), 0);

    ASSERT_TRUE(fixture.Tap("MenuSettingBtn"));
    engine::AudioMixer::Get().StopAll();
    ASSERT_TRUE(fixture.Tap("PieceAboveFingerBtn"));
    EXPECT_EQ(engine::AudioMixer::Get().playingCount(), 1) << "the button sound";
    EXPECT_TRUE(Active(fixture, "PieceAboveFingerCheck"));
    EXPECT_EQ(fixture.preferences().GetInt("PieceAboveFinger"), 1);
    fixture.Frames(1);

    fixture.Relaunch();
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Find("PieceAboveFingerCheck")->activeSelf());
    ASSERT_TRUE(fixture.Tap("MenuSettingBtn"));
    ASSERT_TRUE(fixture.Tap("PieceAboveFingerBtn"));
    EXPECT_FALSE(Active(fixture, "PieceAboveFingerCheck"));
    EXPECT_EQ(fixture.preferences().GetInt("PieceAboveFinger"), 0);
}

// The dump tells what a player sees of sound and themes, as the panels change it.
TEST(PanelsTest, TheDumpShowsVolumesMutesPanelsAndChoices) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Seconds(0.7);
    auto section = [&fixture] { return fixture.Dump()["presentation"]; };
    nlohmann::ordered_json state = section();
    EXPECT_EQ(state["volumes"]["effects"]["Button"], 0.5f);
    EXPECT_EQ(state["volumes"]["effects"].size(), 7u);
    EXPECT_EQ(state["volumes"]["music"], 0.2f);
    EXPECT_EQ(state["volumes"]["musicPlaying"], true);
    EXPECT_EQ(state["settingsOpen"], false);
    EXPECT_EQ(state["diceTheme"], "Classic");
    EXPECT_EQ(state["selectedDiceFrame"], 0);

    ASSERT_TRUE(fixture.Tap("MenuSettingBtn"));
    ASSERT_TRUE(fixture.Tap("SFXBtn"));
    ASSERT_TRUE(fixture.Tap("MusicBtn"));
    ASSERT_TRUE(fixture.Tap("CloseBtn(Setting)"));
    ASSERT_TRUE(fixture.Tap("MenuThemeBtn"));
    ASSERT_TRUE(fixture.Tap("DiceTheme(Oceanic)"));
    ASSERT_TRUE(fixture.Tap("BackgroundTabBtn"));
    ASSERT_TRUE(fixture.Tap("Background(Xmas)"));
    state = section();
    EXPECT_EQ(state["volumes"]["effects"]["Merge"], 0.0f);
    EXPECT_EQ(state["volumes"]["music"], 0.0f);
    EXPECT_EQ(state["volumes"]["musicPlaying"], true);
    EXPECT_EQ(state["muteSFX"], 1);
    EXPECT_EQ(state["muteMusic"], 1);
    EXPECT_EQ(state["pieceAboveFinger"], 0);
    EXPECT_EQ(state["settingsOpen"], true);
    EXPECT_EQ(state["themeOpen"], true);
    EXPECT_EQ(state["tab"], "background");
    EXPECT_EQ(state["diceTheme"], "Oceanic");
    EXPECT_EQ(state["background"], "Xmas");
    EXPECT_EQ(state["selectedDiceFrame"], 1);
    EXPECT_EQ(state["selectedBackgroundFrame"], 3);
}

struct FinalScoreCase {
    const char* what;
    int bestBefore;
    bool newBest;
};

class EndGamePanelTest : public PlayerControlFixture {};

// The last free tile taken without a merge ends the game with the drop's 3 points.
TEST_F(EndGamePanelTest, ShowsTheFinalScoreAndMarksANewBest) {
    const FinalScoreCase cases[] = {
        {"first game", 0, true},
        {"below the best", 100, false},
        {"equal to the best", 3, true},
    };
    for (const auto& [what, bestBefore, newBest] : cases) {
        SCOPED_TRACE(what);
        StartNewGame();
        // Ones and twos in a checkerboard never merge; (4, 4) is the free tile.
        Levels levels(kSide, std::vector<int>(kSide));
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) levels[x][y] = 1 + (x + y) % 2;
        }
        levels[4][4] = 0;
        Arrange(levels, {3});
        fixture_.preferences().SetInt("HighScore", bestBefore);
        PlayerInfo::highScore = bestBefore;

        Drop(4, 4);
        ASSERT_TRUE(RunUntil([] { return game().endGameUI->activeSelf() && !board().isMerging; }));
        fixture_.Seconds(1.2);
        EXPECT_EQ(fixture_.Find<engine::Text>("endGameScoreTxt")->text, "3");
        EXPECT_EQ(fixture_.Find("endGameBestTxt")->activeSelf(), newBest);
        fixture_.Relaunch();
    }
}

}  // namespace
}  // namespace dice::testing
