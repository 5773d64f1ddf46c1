#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {
namespace {

std::string_view LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "?";
}

template <typename Predicate>
int CountWhere(const std::vector<Log::Entry>& entries, Predicate predicate) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), predicate));
}

}  // namespace

const std::vector<Log::Entry>& Log::Captured() {
    DropOverflow();
    return capture().entries;
}

int Log::Count(Level level, std::string_view text) {
    return CountWhere(Captured(),
                      [&](const Entry& entry) { return entry.level == level && entry.text == text; });
}

int Log::Count(Level level) {
    return CountWhere(Captured(), [&](const Entry& entry) { return entry.level == level; });
}

void Log::Write(Level level, std::string_view text) {
    EngineState::LogCapture& log = capture();
    if (log.consoleEnabled) {
        // One write per line, so lines from the game and from SDL never interleave mid-line.
        std::string line = "[" + std::string(LevelName(level)) + "] ";
        line.append(text);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // Dropping old entries one by one would shift the whole capture on every line once it is full; letting
    // it grow to twice the limit and dropping in bulk keeps each line cheap.
    if (log.entries.size() >= 2 * kCaptureLimit) DropOverflow();
    log.entries.push_back({level, std::string(text)});
}

void Log::DropOverflow() {
    std::vector<Entry>& entries = capture().entries;
    if (entries.size() <= kCaptureLimit) return;
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kCaptureLimit));
}

}  // namespace engine
