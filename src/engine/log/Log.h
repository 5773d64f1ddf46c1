#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/state/EngineState.h"

namespace engine {

// The debug log: each line goes to the console (stderr) as "[level] text" and to a capture that tests
// read. Called from the main thread only.
class Log {
public:
    using Level = LogLevel;
    using Entry = LogEntry;
    // A bot playing for hours must not grow memory without end, so only the newest entries are kept.
    static constexpr std::size_t kCaptureLimit = 10000;

    static void Info(std::string_view text) { Write(Level::Info, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }

    // At most the newest kCaptureLimit entries, oldest first.
    static const std::vector<Entry>& Captured();
    static void ClearCapture() { capture().entries.clear(); }
    // Entries of the level with exactly this text.
    static int Count(Level level, std::string_view text);
    // Entries of the level, whatever their text.
    static int Count(Level level);
    static void SetConsoleEnabled(bool enabled) { capture().consoleEnabled = enabled; }

private:
    static void Write(Level level, std::string_view text);
    static void DropOverflow();
    static EngineState::LogCapture& capture() { return EngineState::current().log; }
};

}  // namespace engine
