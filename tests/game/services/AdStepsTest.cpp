/*
 * Feeds JSON step scripts to the headless runner and checks how their "ad" steps act on
 * advertisements. One group of cases compares exit codes, with or without a scripted network
 * bound; the other test watches a rewarded advertisement through a script and compares the state
 * dump before and after. The network is bound before the fixture is built, and a frame runs before
 * any script or request.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/headless/HeadlessRunner.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice::testing {
namespace {

// In these cases the exit code is 0 when the step is carried out, 1 when a known word cannot be
// applied in the current state, and 2 when the value is not a known word.
struct StepCase {
    const char* name;
    const char* script;
    bool scripted;
    int exitCode;
};

class AdStepsTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(AdStepsTest, TheScriptDecidesTheAdvertisements) {
    const StepCase& c = GetParam();
    if (c.scripted) Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>());
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Frames(1);
    std::istringstream script(c.script);
    std::ostringstream errors;
    // The runner's error text is printed only on a mismatch, to show why the script ended as it
    // did.
    EXPECT_EQ(fixture.runner().RunScript(script, errors), c.exitCode) << errors.str();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AdStepsTest,
    ::testing::Values(StepCase{"PendingWithScriptedAds", R"({"ad": "pending"})", true, 0},
                      StepCase{"CloseWithNoAdvertisementShowing", R"({"ad": "close"})", true, 1},
                      StepCase{"LoadedWithoutScriptedAds", R"({"ad": "loaded"})", false, 1},
                      StepCase{"NotAWord", R"({"ad": 3})", true, 2},
                      StepCase{"UnknownWord", R"({"ad": "twice"})", true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A rewarded advertisement watched through the script, read back from the dump.
TEST(AdStepsDumpTest, TheDumpShowsTheAdvertisementAndItsEvents) {
    Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>());
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Frames(1);
    fixture.game().ShowRewardedAd("Undo");
    fixture.Frames(1);
    // This is a snapshot, so the dump has to be taken again after the script has run.
    nlohmann::ordered_json rewards = fixture.Dump()["rewards"];
    EXPECT_EQ(rewards["ads"]["open"], "rewarded");
    EXPECT_EQ(rewards["ads"]["rewardType"], "Undo");
    EXPECT_EQ(rewards["ads"]["provider"], "scripted");
    EXPECT_EQ(rewards["timeScale"], 0);
    // One step per line: the frame after "watch" lets the game act on the close before the second
    // dump.
    std::istringstream script(R"({"ad": "watch"})"
                              "\n"
                              R"({"frames": 1})");
    ASSERT_EQ(fixture.runner().RunScript(script, std::cerr), 0);
    rewards = fixture.Dump()["rewards"];
    EXPECT_EQ(rewards["ads"]["open"], nullptr);
    EXPECT_EQ(rewards["ads"]["rewardedLoaded"], true);
    EXPECT_EQ(rewards["timeScale"], 1);
    EXPECT_EQ(rewards["secondChance"], 0);
    EXPECT_EQ(rewards["goalPanel"]["shown"], false);
    const auto& events = rewards["analytics"]["events"];
    // Stops the test on a wrong count, since the lines below index both events. Their order
    // matters too: Ads_Reward comes before Ads_Rewarded.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "Ads_Reward");
    EXPECT_EQ(events[1]["name"], "Ads_Rewarded");
    EXPECT_EQ(events[1]["params"]["RewardType"], "Undo");
}

}  // namespace
}  // namespace dice::testing
