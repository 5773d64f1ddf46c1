#pragma once

#include <filesystem>

namespace dice {

struct AppOptions;

// Binds what the advertising and analytics managers connect to for this run: the advertising network
// chosen by --ads (in the browser: the page's ad network when it has one and the web build configures it),
// and the analytics sinks (a JSON Lines file in the data folder; in the browser the page's tag).
void BindAppServices(const AppOptions& options, const std::filesystem::path& dataDir);

}  // namespace dice
