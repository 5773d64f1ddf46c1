// A randomized flow test: over many seeds a restless player (RestlessPlayer) mixes every flow of the game
// with quits at random frames, and FlowWatch checks after every frame what must always hold. CI plays a
// few seeds a case; DICE_FLOW_SEEDS=N plays N, and DICE_FLOW_SEED=S replays the one seed a failure names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/flow/FlowWatch.h"
#include "game/flow/RestlessPlayer.h"
#include "game/support/GameFixture.h"
#include "persistence/SaveManager.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice::testing {
namespace {

constexpr int kDefaultSeeds = 16;
// Frames each seed plays, over all its launches: about a minute of play.
constexpr int kFramesPerSeed = 4000;
// A relaunch without a game that must come back takes the menu's Resume this often when it is offered.
constexpr double kResumeAnyway = 0.5;
// Returning players who come back to a crowded game, its free tiles and its score.
constexpr double kCrowdedGames = 0.5;
constexpr double kCrowdedFreeShare = 0.25;
constexpr int kCrowdedScore = 40;

std::vector<std::uint32_t> Seeds() {
    if (const char* one = std::getenv("DICE_FLOW_SEED")) return {static_cast<std::uint32_t>(std::atoi(one))};
    const char* wanted = std::getenv("DICE_FLOW_SEEDS");
    const int count = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : kDefaultSeeds;
    std::vector<std::uint32_t> seeds;
    for (int seed = 1; seed <= count; ++seed) seeds.push_back(static_cast<std::uint32_t>(seed));
    return seeds;
}

// Who plays: a new installation (the how-to-play card, power-ups locked until goals unlock them) or a
// returning player with the power-ups unlocked and a few charges or none.
struct Player {
    const char* name;
    Launch launch;
};

void PrintTo(const Player& player, std::ostream* out) { *out << player.name; }

struct Totals {
    int seeds = 0;
    int failed = 0;
    long frames = 0;
    int launches = 0;
    int settled = 0;
    int resumes = 0;
    std::map<std::string, int> events;
};

// A game in progress on a crowded board, a few moves from its end, so the seed soon plays the loss and
// its continue. Neighbours never match (the levels step by one across and by two up, modulo five), and a
// few tiles are free.
void SaveCrowdedGame(std::mt19937& random) {
    std::vector<TileInfo> tiles;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const bool free = std::bernoulli_distribution(kCrowdedFreeShare)(random);
            tiles.push_back({"(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)",
                             free ? 0 : 1 + (x + 2 * y) % 5});
        }
    }
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
    SaveManager::WritePlayDice(SaveType::ResumeDice, {{1}});
    SaveManager::WriteScore(SaveType::ResumeScore, kCrowdedScore);
}

// Returns whether a crowded game waits to be resumed.
bool PrepareReturningPlayer(GameFixture& fixture, std::mt19937& random) {
    engine::PreferenceStore& store = fixture.preferences();
    store.SetInt("UndoUnlocked", 1);
    store.SetInt("BombUnlocked", 1);
    store.SetInt("UndoCount", std::uniform_int_distribution<int>(0, 3)(random));
    store.SetInt("BombCount", std::uniform_int_distribution<int>(0, 3)(random));
    if (!std::bernoulli_distribution(kCrowdedGames)(random)) return false;
    SaveCrowdedGame(random);
    return true;
}

// A quit and a new process over the same folder, with advertisements of its own. The menu's Resume is
// taken whenever a game must come back (the watch then compares it), and otherwise now and then.
void Relaunch(GameFixture& fixture, FlowWatch& watch, RestlessPlayer& player) {
    fixture.Relaunch();
    auto network = std::make_shared<ScriptedAdNetwork>();
    Services::BindScriptedAds(network);
    player.Relaunched(network);
    watch.Relaunched();
    fixture.Frames(1);
    const GameController& game = fixture.game();
    const ResumeExpectation& expectation = watch.resumeExpectation();
    const bool offered = game.resumeBtn && game.resumeBtn->activeInHierarchy();
    player.Note(std::string("quit and launch again; Resume ") + (offered ? "offered" : "not offered"));
    if (!offered) {
        if (expectation.Expected()) {
            watch.Fail("the relaunch offers no Resume for the game last seen settled (" +
                       expectation.ExpectedText() + ")");
        }
        return;
    }
    if (!expectation.Expected() && !std::bernoulli_distribution(kResumeAnyway)(player.random())) return;
    const auto* resume = game.resumeBtn->GetComponent<engine::Button>();
    if (!fixture.RunUntil([resume] { return resume->IsInteractable(); })) {
        watch.Fail("the relaunch's Resume never works");
        return;
    }
    player.Note("tap resumeBtn");
    fixture.Tap("resumeBtn");
}

// Plays one seed to its frame budget or its first fault; the fault comes back with what led to it.
std::optional<std::string> PlaySeed(const Player& who, std::uint32_t seed, Totals& totals) {
    auto network = std::make_shared<ScriptedAdNetwork>();
    Services::BindScriptedAds(network);
    GameFixture fixture({.launch = who.launch, .seed = seed});
    FlowWatch watch(fixture);
    RestlessPlayer player(fixture, watch, seed, network);
    const bool crowded = who.launch == Launch::Returning && PrepareReturningPlayer(fixture, player.random());
    watch.Attach();
    if (crowded) {
        fixture.Frames(1);
        const auto* resume = fixture.game().resumeBtn->GetComponent<engine::Button>();
        if (!fixture.RunUntil([resume] { return resume->IsInteractable(); }) || !fixture.Tap("resumeBtn"))
            watch.Fail("the crowded game saved for this seed is not offered");
        player.Note("tap resumeBtn (a crowded game)");
    }
    while (watch.frames() < kFramesPerSeed && !watch.fault()) {
        if (player.WantsToQuit()) {
            Relaunch(fixture, watch, player);
        } else {
            player.Act();
        }
    }
    totals.frames += watch.frames();
    totals.launches += watch.launch();
    totals.settled += watch.settledMoments();
    totals.resumes += watch.resumesChecked();
    for (const auto& [event, count] : watch.events()) totals.events[event] += count;
    if (!watch.fault()) return std::nullopt;
    return "seed " + std::to_string(seed) + ", " + *watch.fault() + "\nlast actions:\n" + player.History() +
           "replay (DICE_FLOW_TRACE=1 prints every action): DICE_FLOW_SEED=" + std::to_string(seed) +
           " dice_tests --gtest_filter='RestlessPlayerTest.*/" + who.name + "'";
}

class RestlessPlayerTest : public ::testing::TestWithParam<Player> {};

TEST_P(RestlessPlayerTest, FlowsMixedAtRandomWithQuitsNeverBreakTheGame) {
    Totals totals;
    for (const std::uint32_t seed : Seeds()) {
        ++totals.seeds;
        if (const std::optional<std::string> fault = PlaySeed(GetParam(), seed, totals)) {
            ++totals.failed;
            ADD_FAILURE() << *fault;
        }
    }
    std::printf(
        "restless %s: %d seeds, %ld frames, %d launches, %d settled moments, %d resumes checked, "
        "%d seeds failed\n",
        GetParam().name, totals.seeds, totals.frames, totals.launches, totals.settled, totals.resumes,
        totals.failed);
    for (const auto& [event, count] : totals.events) std::printf("  %s: %d\n", event.c_str(), count);
    // The player must reach the moments the rules are about, or the run proves nothing.
    EXPECT_GT(totals.settled, 0);
    EXPECT_GT(totals.resumes, 0);
}

INSTANTIATE_TEST_SUITE_P(, RestlessPlayerTest,
                         ::testing::Values(Player{"NewInstallation", Launch::First},
                                           Player{"ReturningPlayer", Launch::Returning}),
                         [](const ::testing::TestParamInfo<Player>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dice::testing
