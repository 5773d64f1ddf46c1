/*
 * Locates the asset folder and reads files below it. The folder is worked out on the first call to
 * Root and then kept, unless SetRoot has put one in place before or replaces it later.
 */
#include "engine/assets/AssetPaths.h"

#include <cstdio>
#include <memory>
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
    // On Linux this link names the running executable. Where it cannot be read, the fallback is a
    // folder relative to the working directory.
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

// An absolute path given here replaces the root instead of being appended to it, as the path
// operator defines.
std::filesystem::path AssetPaths::Resolve(std::string_view relativePath) { return Root() / relativePath; }

std::optional<std::string> AssetPaths::ReadText(std::string_view relativePath) {
    std::optional<std::string> bytes = ReadFile(Resolve(relativePath));
    if (!bytes) Log::Error("Missing asset " + std::string(relativePath));
    return bytes;
}

// C streams rather than C++ ones: the browser build then carries no iostreams and locales.
std::optional<std::string> AssetPaths::ReadFile(const std::filesystem::path& file) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get())) bytes.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error, so this check keeps a partly
    // read file from passing as whole.
    if (std::ferror(in.get())) return std::nullopt;
    return bytes;
}

}  // namespace engine
