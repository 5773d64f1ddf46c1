#include "engine/storage/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Proves at start-up that the folder takes files; removed again at once.
constexpr const char* kProbeName = "write-probe";

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// The new content is on the disk before the rename makes it the file's content.
std::error_code WriteAtomically(const fs::path& target, std::string_view bytes) {
    fs::path temp = target;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return LastError();
    std::error_code error = WriteAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) error = LastError();
    if (::close(fd) != 0 && !error) error = LastError();
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = LastError();
    if (error) ::unlink(temp.c_str());
    return error;
}

// A missing file is not an error: it simply has no content.
std::optional<std::string> ReadWhole(const fs::path& file, std::error_code& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) error = LastError();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = LastError();
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (error) return std::nullopt;
    return bytes;
}

// Makes renames and removals durable too. Best effort: not every file system can sync a folder.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path DataDirectory::DefaultPath() {
    // Relative values of XDG_DATA_HOME are invalid by its own rules and are ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "dicegame";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "dicegame";
    return "./dicegame-data";
}

bool DataDirectory::Open() {
    std::error_code error;
    fs::create_directories(path_, error);
    if (!error && !fs::is_directory(path_, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (!error) error = WriteAtomically(path_ / kProbeName, {});
    if (!error) {
        ::unlink((path_ / kProbeName).c_str());
        inMemory_ = false;
        return true;
    }
    Log::Error("Data directory " + path_.string() + " is not usable (" + error.message() +
               "); progress is kept in memory only");
    inMemory_ = true;
    return false;
}

std::optional<std::string> DataDirectory::Read(const std::string& name) const {
    if (!Usable(name)) return std::nullopt;
    if (const auto kept = memory_.find(name); kept != memory_.end()) return kept->second;
    std::error_code error;
    std::optional<std::string> bytes = ReadWhole(path_ / name, error);
    // In memory-only mode the folder is known to be broken and that was said once already.
    if (error && !inMemory_) {
        Log::Error("Could not read " + (path_ / name).string() + " (" + error.message() + ")");
    }
    return bytes;
}

bool DataDirectory::Write(const std::string& name, std::string_view bytes) {
    if (!Usable(name)) return false;
    if (inMemory_) {
        memory_.insert_or_assign(name, std::string(bytes));
        return true;
    }
    // The game saves the same snapshot several times per move; a file that already holds these bytes
    // is left alone, which spares a flush to the disk each time.
    if (!memory_.contains(name)) {
        std::error_code ignored;
        if (const auto current = ReadWhole(path_ / name, ignored); current && *current == bytes) return true;
    }
    if (const std::error_code error = WriteAtomically(path_ / name, bytes)) {
        Log::Error("Could not save " + (path_ / name).string() + " (" + error.message() +
                   "); the change is kept in memory only");
        memory_.insert_or_assign(name, std::string(bytes));
        return false;
    }
    memory_.erase(name);
    Changed();
    return true;
}

bool DataDirectory::Exists(const std::string& name) const {
    if (!Usable(name)) return false;
    if (const auto kept = memory_.find(name); kept != memory_.end()) return kept->second.has_value();
    std::error_code ignored;
    return fs::is_regular_file(path_ / name, ignored);
}

bool DataDirectory::Create(const std::string& name) {
    if (!Usable(name)) return false;
    return Exists(name) || Write(name, {});
}

bool DataDirectory::Rename(const std::string& from, const std::string& to) {
    if (!Usable(from) || !Usable(to)) return false;
    if (from == to) return Exists(from);
    if (inMemory_ || memory_.contains(from)) {
        // The newest content is not on the disk: move it by hand.
        const std::optional<std::string> bytes = Read(from);
        if (!bytes) {
            Log::Error("Could not rename " + from + " to " + to + " in " + path_.string() +
                       " (no such file)");
            return false;
        }
        const bool written = Write(to, *bytes);
        const bool removed = Remove(from);
        return written && removed;
    }
    std::error_code error;
    fs::rename(path_ / from, path_ / to, error);
    if (error) {
        Log::Error("Could not rename " + from + " to " + to + " in " + path_.string() + " (" +
                   error.message() + ")");
        return false;
    }
    memory_.erase(to);
    Changed();
    return true;
}

bool DataDirectory::Remove(const std::string& name) {
    if (!Usable(name)) return false;
    if (inMemory_) {
        memory_.insert_or_assign(name, std::nullopt);
        return true;
    }
    std::error_code error;
    const bool removed = fs::remove(path_ / name, error);
    if (error) {
        Log::Error("Could not remove " + (path_ / name).string() + " (" + error.message() + ")");
        memory_.insert_or_assign(name, std::nullopt);
        return false;
    }
    memory_.erase(name);
    if (removed) Changed();
    return true;
}

bool DataDirectory::Usable(const std::string& name) const {
    // The names come from the game's own code, but none may ever reach outside the folder.
    const bool plain = !name.empty() && name != "." && name.find_first_of("/\\") == std::string::npos &&
                       name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
    if (!plain) Log::Error("Refused file name \"" + name + "\": not a plain name inside the data directory");
    return plain;
}

void DataDirectory::Changed() const {
    SyncFolder(path_);
    if (writeListener_) writeListener_();
}

}  // namespace engine
