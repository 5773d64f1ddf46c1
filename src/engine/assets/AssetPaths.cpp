#include "engine/assets/AssetPaths.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::filesystem::path DefaultRoot() {
    std::error_code error;
#ifdef DICE_BUILD_ASSET_DIR
    const std::filesystem::path built = DICE_BUILD_ASSET_DIR;
    if (std::filesystem::is_directory(built, error)) return built;
#endif
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return executable.parent_path() / "assets";
    return "assets";
}

std::optional<std::filesystem::path>& RootSlot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

}  // namespace

const std::filesystem::path& AssetPaths::Root() {
    auto& root = RootSlot();
    if (!root) root = DefaultRoot();
    return *root;
}

void AssetPaths::SetRoot(std::filesystem::path root) { RootSlot() = std::move(root); }

std::filesystem::path AssetPaths::Resolve(std::string_view relativePath) { return Root() / relativePath; }

std::optional<std::string> AssetPaths::ReadText(std::string_view relativePath) {
    std::ifstream in(Resolve(relativePath), std::ios::binary);
    if (!in) {
        Log::Error("Missing asset " + std::string(relativePath));
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

}  // namespace engine
