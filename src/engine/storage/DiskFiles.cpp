/*
 * Writes and reads whole files through POSIX calls, handing failures back as error codes. A write
 * fills a new temporary file beside the target, flushes and closes it, and only then renames it
 * over the target, so the target holds either its old content or the complete new one. The probe
 * takes the same path but removes its file instead of renaming it. SyncFolder is a separate step,
 * so a caller can cover several renames with one sync.
 */
#include "engine/storage/DiskFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTempMark = ".tmp";

// Call it straight after the failing call: a later one may overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        // A write may take fewer bytes than asked: if 4 of 10 go through, the next turn offers the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// A new file of a name nobody else uses: it can never be a symlink planted beforehand, nor a file that
// another write is filling.
int CreateTemporary(const fs::path& target, fs::path& temp) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        // Process 42 at count 7 turns "save" into "save.tmp-42-7". Staying in the target's folder
        // keeps the later rename within one directory.
        temp += std::string(kTempMark) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; other failures return at once with errno intact
        // for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The bytes in a new temporary file beside `target`, flushed to the disk; its name goes to `temp`.
std::error_code WriteTemporary(const fs::path& target, std::string_view bytes, fs::path& temp,
                               DiskFiles::Writes& counts) {
    const int fd = CreateTemporary(target, temp);
    if (fd < 0) return LastError();
    std::error_code error = WriteAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) error = LastError();
    ++counts.syncs;
    // Closing can report a write error too, but an earlier error is the one kept.
    if (::close(fd) != 0 && !error) error = LastError();
    if (error) ::unlink(temp.c_str());
    return error;
}

}  // namespace

std::error_code DiskFiles::WriteAtomically(const fs::path& target, std::string_view bytes, Writes& counts) {
    fs::path temp;
    if (const std::error_code error = WriteTemporary(target, bytes, temp, counts)) return error;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Taken before the unlink, which may change errno.
        const std::error_code error = LastError();
        ::unlink(temp.c_str());
        return error;
    }
    ++counts.files;
    return {};
}

std::error_code DiskFiles::Probe(const fs::path& folder, std::size_t bytes, Writes& counts) {
    fs::path temp;
    const std::error_code error =
        WriteTemporary(folder / "write-probe", std::string(bytes, '\n'), temp, counts);
    if (!error) ::unlink(temp.c_str());
    return error;
}

std::optional<std::string> DiskFiles::ReadWhole(const fs::path& file, std::size_t limit,
                                                std::error_code& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // O_NOFOLLOW makes opening a symlink fail with ELOOP. A missing file leaves `error` as it
        // came in, so the caller passes it cleared.
        if (errno == ELOOP) {
            error = std::make_error_code(std::errc::not_supported);
        } else if (errno != ENOENT && errno != ENOTDIR) {
            error = LastError();
        }
        return std::nullopt;
    }
    // A FIFO would block the start, a device could be endless, a symlink may point anywhere.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = LastError();
    } else if (!S_ISREG(info.st_mode)) {
        error = std::make_error_code(std::errc::not_supported);
    } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
        error = std::make_error_code(std::errc::file_too_large);
    }
    std::string bytes;
    char buffer[8192];
    // Entered only if the checks passed. With a limit of 10000, a file grown to 12000 bytes passes
    // at 8192 and is refused after the next full read.
    while (!error) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = LastError();
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is no save either.
        if (bytes.size() > limit) error = std::make_error_code(std::errc::file_too_large);
    }
    ::close(fd);
    if (error) return std::nullopt;
    return bytes;
}

void DiskFiles::SyncFolder(const fs::path& folder, Writes& counts) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ++counts.syncs;
    ::close(fd);
}

bool DiskFiles::IsTemporaryName(const std::string& name) {
    const auto mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return false;
    const std::string_view rest = std::string_view(name).substr(mark + kTempMark.size());
    // "save.tmp" and "save.tmp-42-7" match; "save.tmpl" leaves "l" and does not.
    return rest.empty() || rest.front() == '-';
}

std::string DiskFiles::Describe(const std::error_code& error, std::size_t limit) {
    // ReadWhole's own two codes get wording that fits a file; the rest use the system's message.
    if (error == std::errc::not_supported) return "not a regular file";
    if (error == std::errc::file_too_large) return "larger than " + std::to_string(limit) + " bytes";
    return error.message();
}

}  // namespace engine
