/*
 * Turns each event into one line of JSON, moves a full file aside, then opens, checks and closes
 * the log for that single append. No descriptor is held between events, so a file that is renamed
 * or removed is simply created anew.
 */
#include "services/JsonLinesAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/Log.h"

namespace dice {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path folder, std::uintmax_t cap)
    : file_(std::move(folder) / kFileName), cap_(cap) {}

std::filesystem::path JsonLinesAnalyticsSink::olderFile() const {
    std::filesystem::path older = file_;
    older += ".1";
    return older;
}

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["event"] = event.name;
    // Set first, so an event without a parameter writes {} rather than null.
    line["params"] = nlohmann::ordered_json::object();
    if (event.parameter) line["params"][event.parameter->first] = event.parameter->second;
    line["time"] =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string text = line.dump() + "\n";
    RotateIfFull(text.size());
    if (Append(text)) return;
    if (!failureReported_) engine::Log::Error("Could not write " + file_.string());
    failureReported_ = true;
}

// Appended only to a regular file of the folder's own: a symlink planted in its place is not followed
// and a FIFO does not hold the game up.
bool JsonLinesAnalyticsSink::Append(const std::string& text) const {
    const int fd =
        ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info {};
    // A partial write counts as a failure too.
    const bool written = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                         ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

void JsonLinesAnalyticsSink::RotateIfFull(std::uintmax_t incoming) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    // A missing file reports an error here and needs no rotation. A line that fills the cap
    // exactly still fits.
    if (error || size + incoming <= cap_) return;
    // Replaces any earlier older file; if the rename fails, the line still goes to the current
    // one.
    std::filesystem::rename(file_, olderFile(), error);
}

}  // namespace dice
