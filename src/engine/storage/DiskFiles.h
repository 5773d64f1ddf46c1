#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// The POSIX side of the data folder's files: atomic writes through a new temporary file, fsync and a
// rename; whole-file reads that take only regular files of sensible size; the folder's own sync.
class DiskFiles {
public:
    // What reached the disk, for tests and benchmarks.
    struct Writes {
        int files = 0;
        int syncs = 0;

        Writes& operator+=(const Writes& more) {
            files += more.files;
            syncs += more.syncs;
            return *this;
        }
    };

    // The new content is on the disk before the rename makes it the file's content.
    static std::error_code WriteAtomically(const std::filesystem::path& target, std::string_view bytes,
                                           Writes& counts);
    // Proves that the folder takes this many bytes, leaving nothing behind.
    static std::error_code Probe(const std::filesystem::path& folder, std::size_t bytes, Writes& counts);
    // A missing file is no error: it has no content. Anything but a regular file of at most `limit`
    // bytes is (not_supported, file_too_large).
    static std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::size_t limit,
                                                std::error_code& error);
    // Makes renames and removals durable too. Best effort: not every file system can sync a folder.
    static void SyncFolder(const std::filesystem::path& folder, Writes& counts);
    // "<target>.tmp-<process>-<count>", or "<target>.tmp" as older builds wrote.
    static bool IsTemporaryName(const std::string& name);
    static std::string Describe(const std::error_code& error, std::size_t limit);
};

}  // namespace engine
