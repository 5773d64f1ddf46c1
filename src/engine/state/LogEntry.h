#pragma once

#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line of the debug log as the capture keeps it.
struct LogEntry {
    LogLevel level;
    std::string text;
};

}  // namespace engine
