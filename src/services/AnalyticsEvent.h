#pragma once

#include <optional>
#include <string>
#include <utility>

namespace dice {

// One analytics event: a fixed name and at most one string parameter.
struct AnalyticsEvent {
    std::string name;
    // Parameter name and value.
    std::optional<std::pair<std::string, std::string>> parameter;

    bool operator==(const AnalyticsEvent&) const = default;
};

// Where analytics events go: a file, the page's analytics tag. Sinks never report back to the game.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

}  // namespace dice
