#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "services/AnalyticsEvent.h"

namespace dice {

// Appends each event as one JSON line ({"event": NAME, "params": {...}, "time": UNIX_SECONDS}) to a file
// in the data folder. When the file would grow past the cap it becomes the one kept older file (".1"),
// so the two together never hold much more than twice the cap. A write that fails is logged once and the
// event is dropped: analytics never stop the game.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::uintmax_t kDefaultCap = 256 * 1024;

    explicit JsonLinesAnalyticsSink(std::filesystem::path folder, std::uintmax_t cap = kDefaultCap);

    void Send(const AnalyticsEvent& event) override;

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path olderFile() const;

private:
    void RotateIfFull(std::uintmax_t incoming);
    bool Append(const std::string& text) const;

    std::filesystem::path file_;
    std::uintmax_t cap_;
    bool failureReported_ = false;
};

}  // namespace dice
