#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the built assets live. The build's own asset folder wins, so tests and a freshly built game
// find their files wherever they are started from; an installed game finds them beside its executable.
class AssetPaths {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    static std::filesystem::path Resolve(std::string_view relativePath);
    // The file's bytes as they are (fonts read through this too); logs "Missing asset <relpath>" when
    // the file cannot be read.
    static std::optional<std::string> ReadText(std::string_view relativePath);
    // The whole file's bytes, or nothing when it cannot be opened or read; logs nothing.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
