#pragma once

#include <optional>
#include <string>

#include "services/AdProvider.h"

namespace dice {

// The advertising configuration of the web build: the two placement names (the unit identifiers) and
// whether the portal serves test advertisements. Nothing when the file is missing or damaged, with one
// error line.
struct WebAdConfig {
    static constexpr const char* kPath = "/web/ads.json";

    AdSettings settings;
    bool testMode = true;

    static std::optional<WebAdConfig> Read(const std::string& path = kPath);
};

}  // namespace dice
