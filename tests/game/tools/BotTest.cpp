#include <regex>
#include <sstream>
#include <string>

#include "game/piece/PlayerControlFixture.h"
#include "tools/Bot.h"

namespace dice::testing {
namespace {

class BotTest : public PlayerControlFixture {
protected:
    // Checks the report of `games` games and that its totals add up.
    static void ExpectReport(const std::string& text, int games) {
        const std::regex gameLine(R"(game (\d+): score (\d+), moves (\d+), frames (\d+)(, errors \d+)?\n)");
        int seen = 0;
        long long score = 0, moves = 0, frames = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), gameLine); it != std::sregex_iterator();
             ++it) {
            ++seen;
            EXPECT_EQ(std::stoi((*it)[1]), seen);
            const int gameMoves = std::stoi((*it)[3]);
            // A board of 25 tiles takes at least a dozen pieces to fill, and every placed die scores.
            EXPECT_GE(gameMoves, 12);
            EXPECT_GE(std::stoi((*it)[2]), gameMoves);
            score += std::stoll((*it)[2]);
            moves += gameMoves;
            frames += std::stoll((*it)[4]);
        }
        EXPECT_EQ(seen, games) << text;
        const std::string total = "total: games " + std::to_string(games) + ", score " +
                                  std::to_string(score) + ", moves " + std::to_string(moves) + ", frames " +
                                  std::to_string(frames) + "\n";
        EXPECT_NE(text.find(total), std::string::npos) << text;
        EXPECT_NE(text.find("games per second: "), std::string::npos) << text;
    }
};

TEST_F(BotTest, PlaysWholeGamesThroughTouchesFromTheMenuAndFromAFirstLaunch) {
    struct Case {
        const char* what;
        bool firstLaunch;
        int games;
    };
    for (const Case c : {Case{"from the menu", false, 2}, Case{"first launch with its tutorial", true, 1}}) {
        SCOPED_TRACE(c.what);
        if (c.firstLaunch) {
            fixture_.preferences().DeleteAll();
            fixture_.Relaunch();
        }
        std::ostringstream out;
        ASSERT_EQ(RunBot(runner(), c.games, out), 0) << out.str();
        ExpectReport(out.str(), c.games);
        // Giving up the last game started the next one.
        EXPECT_TRUE(game().isGameStarted);
        EXPECT_FALSE(game().IsGameEnded());
        EXPECT_EQ(game().GetScore(), 0);
        EXPECT_FALSE(game().howToPlayTut && game().howToPlayTut->activeInHierarchy());
    }
}

// With both power-ups unlocked and charged, a nearly full board brings them into play, through the
// same buttons and touches a player uses.
TEST_F(BotTest, UsesUndoAndBombWhenTheyAreUnlockedAndCharged) {
    constexpr int kCharges = 20;
    for (const char* key : {"UndoUnlocked", "BombUnlocked"}) fixture_.preferences().SetInt(key, 1);
    for (const char* key : {"UndoCount", "BombCount"}) fixture_.preferences().SetInt(key, kCharges);
    fixture_.Relaunch();
    std::ostringstream out;
    ASSERT_EQ(RunBot(runner(), 2, out), 0) << out.str();
    std::smatch used;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, used, std::regex(R"(power-ups used: undos (\d+), bombs (\d+)\n)")))
        << text;
    const int undos = std::stoi(used[1]);
    const int bombs = std::stoi(used[2]);
    EXPECT_GT(undos + bombs, 0) << text;
    // Score goals grant charges too, so only this holds: none is spent that is not there.
    EXPECT_GE(fixture_.preferences().GetInt("UndoCount"), 0);
    EXPECT_GE(fixture_.preferences().GetInt("BombCount"), 0);
    EXPECT_EQ(text.find("errors"), std::string::npos) << text;
    EXPECT_NE(text.find(" power-ups: undos "), std::string::npos) << text;
}

}  // namespace
}  // namespace dice::testing
