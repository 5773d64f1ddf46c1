#include "services/JsonLinesAnalyticsSink.h"

#include <chrono>
#include <fstream>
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
    line["params"] = nlohmann::ordered_json::object();
    if (event.parameter) line["params"][event.parameter->first] = event.parameter->second;
    line["time"] =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string text = line.dump() + "\n";
    RotateIfFull(text.size());
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    if (out) return;
    if (!failureReported_) engine::Log::Error("Could not write " + file_.string());
    failureReported_ = true;
}

void JsonLinesAnalyticsSink::RotateIfFull(std::uintmax_t incoming) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    if (error || size + incoming <= cap_) return;
    std::filesystem::rename(file_, olderFile(), error);
}

}  // namespace dice
