/*
 * Checks that a log message goes two ways: to stderr as a prefixed line when the console is on,
 * and to an in-memory capture that can be counted and cleared. The fixture's scope surrounds each
 * test, and the tests rely on it for an empty capture and a silent console at the start. The last
 * test overfills the capture to check that the oldest entries go first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "support/QuietEngineScope.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    testsupport::QuietEngineScope engine_;
};

TEST_F(LogTest, EachLevelWritesItsPrefixedLineToStderrAndToTheCapture) {
    struct Case {
        void (*write)(std::string_view);
        Log::Level level;
        const char* text;
        // The prefix and the newline belong to stderr alone; the captured entry holds the bare
        // text.
        const char* line;
    };
    const Case cases[] = {
        {&Log::Info, Log::Level::Info, "Game started", "[info] Game started\n"},
        {&Log::Warning, Log::Level::Warning, "UndoScore saved", "[warning] UndoScore saved\n"},
        {&Log::Error, Log::Level::Error, "Could not read x (y)", "[error] Could not read x (y)\n"},
    };
    // The fixture starts with the console off, so without this stderr would stay empty.
    Log::SetConsoleEnabled(true);
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        c.write(c.text);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        // Stops the test here if nothing was captured, since back() on an empty container is
        // undefined.
        ASSERT_FALSE(Log::Captured().empty());
        EXPECT_EQ(Log::Captured().back().level, c.level);
        EXPECT_EQ(Log::Captured().back().text, c.text);
    }
    EXPECT_EQ(Log::Captured().size(), 3u);
}

TEST_F(LogTest, CountMatchesLevelAndExactText) {
    Log::Warning("ResumeScore saved");
    Log::Warning("ResumeScore saved");
    Log::Info("ResumeScore saved");
    Log::Warning("ResumeScore saved!");
    EXPECT_EQ(Log::Count(Log::Level::Warning, "ResumeScore saved"), 2);
    EXPECT_EQ(Log::Count(Log::Level::Info, "ResumeScore saved"), 1);
    EXPECT_EQ(Log::Count(Log::Level::Error, "ResumeScore saved"), 0);
    // The start of a captured text is no match. Without a text, the count covers the whole level:
    // two "saved" and one "saved!" make 3.
    EXPECT_EQ(Log::Count(Log::Level::Warning, "ResumeScore"), 0);
    EXPECT_EQ(Log::Count(Log::Level::Warning), 3);
    Log::ClearCapture();
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_EQ(Log::Count(Log::Level::Warning), 0);
}

TEST_F(LogTest, SilencedConsoleStillCaptures) {
    ::testing::internal::CaptureStderr();
    Log::Error("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Log::Count(Log::Level::Error, "quiet"), 1);
}

TEST_F(LogTest, CaptureKeepsOnlyTheNewestEntries) {
    // Past the limit several times over, to go through the bulk drops as well.
    const int total = static_cast<int>(Log::kCaptureLimit) * 3 + 123;
    for (int i = 0; i < total; ++i) {
        Log::Info(std::to_string(i));
        // By now the numbers 0 to limit + 5 are written, six more than fit, so 0 to 5 are gone and
        // "6" is the oldest.
        if (i == static_cast<int>(Log::kCaptureLimit) + 5) {
            ASSERT_EQ(Log::Captured().size(), Log::kCaptureLimit);
            EXPECT_EQ(Log::Captured().front().text, "6");
        }
    }
    const auto& captured = Log::Captured();
    ASSERT_EQ(captured.size(), Log::kCaptureLimit);
    // Numbering starts at 0, so the last entry is total - 1 and the oldest one kept is total -
    // limit.
    EXPECT_EQ(captured.front().text, std::to_string(total - static_cast<int>(Log::kCaptureLimit)));
    EXPECT_EQ(captured.back().text, std::to_string(total - 1));
    EXPECT_EQ(Log::Count(Log::Level::Info), static_cast<int>(Log::kCaptureLimit));
}

}  // namespace
}  // namespace engine
