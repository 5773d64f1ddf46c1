/*
 * Follows analytics events from the manager's log calls to the bound sinks, and checks that one
 * manager outlives scene reloads and logs incoming messages without the token. The file sink is
 * tested alone over temporary folders: its line format, its size cap and its handling of places it
 * cannot write to. The manager tests bind their services before the fixture exists; tests that
 * count log lines clear the capture first, since it is shared by the whole process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "game/support/GameFixture.h"
#include "services/AnalyticsManager.h"
#include "services/JsonLinesAnalyticsSink.h"
#include "services/MessagingClient.h"
#include "services/Services.h"
#include "support/TempDir.h"

namespace dice::testing {
namespace {

// Raises both of the messaging client's events, as a messaging service would.
class TestMessagingClient : public MessagingClient {
public:
    using MessagingClient::RaiseMessageReceived;
    using MessagingClient::RaiseTokenReceived;
};

// Keeps a copy of each event. The test holds a shared pointer to it as well, so it can read the
// events after handing the sink to Services.
class CaptureSink : public AnalyticsSink {
public:
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

// Pairs a call with the event it must produce; a callable lets one table cover methods with
// different arguments.
struct EventCase {
    std::function<void(AnalyticsManager&)> log;
    AnalyticsEvent expected;
};

TEST(AnalyticsTest, EveryEventHasItsFixedName) {
    auto sink = std::make_shared<CaptureSink>();
    Services::BindAnalytics({sink}, nullptr);
    GameFixture fixture;
    fixture.Frames(1);
    AnalyticsManager& analytics = *AnalyticsManager::instance;
    ASSERT_TRUE(analytics.collectionEnabled());
    const std::pair<std::string, std::string> bombX2{"RewardType", "BombX2"};
    // Score marks are padded to at least two digits and never cut: 1 gives "01", 10 stays "10" and
    // 100 stays "100".
    const std::vector<EventCase> cases{
        {[](AnalyticsManager& a) { a.LogShowInter(); }, {"Ads_Inter", {}}},
        {[](AnalyticsManager& a) { a.LogShowReward(); }, {"Ads_Reward", {}}},
        {[](AnalyticsManager& a) { a.LogRewarded("BombX2"); }, {"Ads_Rewarded", bombX2}},
        {[](AnalyticsManager& a) { a.LogScoreMark(1); }, {"ScoreMark_01_Passed", {}}},
        {[](AnalyticsManager& a) { a.LogScoreMark(9); }, {"ScoreMark_09_Passed", {}}},
        {[](AnalyticsManager& a) { a.LogScoreMark(10); }, {"ScoreMark_10_Passed", {}}},
        {[](AnalyticsManager& a) { a.LogScoreMark(100); }, {"ScoreMark_100_Passed", {}}},
        {[](AnalyticsManager& a) { a.LogPowerUp("Undo"); }, {"Power_Up_Undo_Used", {}}},
        {[](AnalyticsManager& a) { a.LogPowerUp("Bomb"); }, {"Power_Up_Bomb_Used", {}}},
    };
    for (const EventCase& c : cases) {
        c.log(analytics);
        // Calling back() on an empty vector is undefined, so a call that sent nothing has to end
        // the test here.
        ASSERT_FALSE(sink->events.empty());
        EXPECT_EQ(sink->events.back(), c.expected) << c.expected.name;
        EXPECT_EQ(analytics.recentEvents().back(), c.expected);
    }
    // The loop looks at the last event only; the total shows that no call sent a second one and
    // that start-up sent none.
    EXPECT_EQ(sink->events.size(), cases.size());
    // Index 2 is the third case, LogRewarded("BombX2"), as the dump lists events in the order they
    // were logged.
    EXPECT_EQ(fixture.Dump()["rewards"]["analytics"]["events"][2]["params"]["RewardType"], "BombX2");
}

TEST(AnalyticsTest, TheFirstManagerSurvivesReloadsAndHearsMessagesWithoutLoggingTheToken) {
    auto messaging = std::make_shared<TestMessagingClient>();
    Services::BindAnalytics({}, messaging);
    GameFixture fixture;
    fixture.Frames(1);
    // Taken before the reloads, so the comparison below can tell the first manager from a later
    // one that replaced it.
    const engine::Ref<AnalyticsManager> first = AnalyticsManager::instance;
    for (int reload = 0; reload < 2; ++reload) {
        fixture.scene().RequestReload();
        fixture.Frames(2);
    }
    EXPECT_EQ(AnalyticsManager::instance.get(), first.get());
    int managers = 0;
    for (const auto& object : fixture.scene().objects()) {
        // A duplicate already marked for destruction can still be in the scene's list, so it is
        // not counted.
        if (object->GetComponent<AnalyticsManager>() && !object->destroyPending()) ++managers;
    }
    EXPECT_EQ(managers, 1);

    engine::Log::ClearCapture();
    messaging->RaiseTokenReceived("secret-token-1234");
    messaging->RaiseMessageReceived("1234567890");
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Info, "Received a push registration token"), 1);
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Info, "Received a new message from: 1234567890"), 1);
    // Searches for the front part of the token, so a shortened token in the log would fail as
    // well.
    for (const auto& entry : engine::Log::Captured()) {
        EXPECT_EQ(entry.text.find("secret-token"), std::string::npos) << entry.text;
    }
    EXPECT_EQ(engine::Log::Captured().size(), 2u);
}

// Parses with exceptions off: a broken line becomes a discarded value in the list instead of
// throwing, which is what the check on the older file looks for.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

TEST(JsonLinesAnalyticsSinkTest, WritesOneLinePerEventAndKeepsOneOlderFileAtTheCap) {
    testsupport::TempDir folder{"dice-analytics"};
    JsonLinesAnalyticsSink sink(folder.path(), 200);
    sink.Send({"Ads_Rewarded", std::pair<std::string, std::string>{"RewardType", "Undo"}});
    std::vector<nlohmann::json> lines = Lines(sink.file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "Ads_Rewarded");
    EXPECT_EQ(lines[0]["params"]["RewardType"], "Undo");
    EXPECT_TRUE(lines[0]["time"].is_number_integer());

    // The event key and name alone take 29 characters a line, so ten lines need at least 290 bytes
    // and cannot fit under the cap of 200. The sink has to move on to a new file on the way.
    for (int i = 0; i < 10; ++i) sink.Send({AnalyticsManager::ScoreMarkEventName(i + 1), {}});
    EXPECT_LE(std::filesystem::file_size(sink.file()), 200u);
    // This overload of file_size throws when the file is missing, so the line also proves that an
    // older file exists.
    EXPECT_LE(std::filesystem::file_size(sink.olderFile()), 200u);
    lines = Lines(sink.file());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "ScoreMark_10_Passed");
    for (const auto& line : Lines(sink.olderFile())) EXPECT_FALSE(line.is_discarded());
}

TEST(JsonLinesAnalyticsSinkTest, AnUnwritableFolderIsOneErrorLine) {
    engine::Log::ClearCapture();
    JsonLinesAnalyticsSink sink("/nonexistent/dice-analytics");
    sink.Send({"Ads_Inter", {}});
    // The second send fails as the first did but must add no error line, so a lasting failure
    // cannot flood the log.
    sink.Send({"Ads_Inter", {}});
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Error), 1);
}

// A link or a FIFO planted in the log's place is neither followed nor waited on: one error line, and
// nothing reaches the link's target.
TEST(JsonLinesAnalyticsSinkTest, OnlyARegularFileOfTheFolderIsAppendedTo) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "symlink");
        testsupport::TempDir folder{"dice-analytics-planted"};
        const std::filesystem::path outside = folder.path() / "outside.txt";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the sink runs.
        std::ofstream(outside) << "kept";
        const std::filesystem::path log = folder.path() / JsonLinesAnalyticsSink::kFileName;
        if (fifo) {
            // Opening a FIFO for writing normally blocks until a reader appears. None ever does
            // here, so a sink that waited would hang the test.
            ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(outside, log);
        }
        engine::Log::ClearCapture();
        JsonLinesAnalyticsSink sink(folder.path());
        sink.Send({"Ads_Inter", {}});
        EXPECT_EQ(engine::Log::Count(engine::Log::Level::Error), 1);
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    }
}

}  // namespace
}  // namespace dice::testing
