// Past 400 lines: the deferred writes, the commit sets and the tries again after a failure all work on the
// same three views of a file (dirty, kept in memory, last known on the disk), which one class keeps
// consistent; the POSIX helpers of the atomic write come first.
#include "engine/storage/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/time/Time.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Temporary files are "<target>.tmp-<process>-<count>"; older builds wrote "<target>.tmp".
constexpr std::string_view kTempMark = ".tmp";
// A try of a failed store may cost a sync of the disk: what failed is tried again once a second, not at
// every frame's flush (a new change of a file is stored at once, as always).
constexpr double kRetrySeconds = 1;
// All the game's saves together take about 8 KiB: a folder that takes the probe's bytes takes them, and a
// full disk is found at start rather than at the first save.
constexpr std::size_t kProbeBytes = 16 * 1024;

std::vector<DataDirectory*>& OpenDirectories() {
    static std::vector<DataDirectory*> directories;
    return directories;
}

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

// A new file of a name nobody else uses: it can never be a symlink planted beforehand, nor a file that
// another write is filling.
int CreateTemporary(const fs::path& target, fs::path& temp) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += std::string(kTempMark) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The new content is on the disk before the rename makes it the file's content. With `target` empty the
// temporary file only proves that the folder takes these bytes.
std::error_code WriteAtomically(const fs::path& target, std::string_view bytes,
                                DataDirectory::DiskWrites& counts, const fs::path& probeIn = {}) {
    fs::path temp;
    const int fd = CreateTemporary(probeIn.empty() ? target : probeIn / "write-probe", temp);
    if (fd < 0) return LastError();
    std::error_code error = WriteAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) error = LastError();
    ++counts.syncs;
    if (::close(fd) != 0 && !error) error = LastError();
    if (!error && !probeIn.empty()) {
        ::unlink(temp.c_str());
        return {};
    }
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = LastError();
    if (error) ::unlink(temp.c_str());
    if (!error) ++counts.files;
    return error;
}

// A missing file is not an error: it simply has no content. Anything but a regular file of sensible
// size is: a FIFO would block the start, a device could be endless, a symlink may point anywhere.
std::optional<std::string> ReadWhole(const fs::path& file, std::error_code& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) {
            error = std::make_error_code(std::errc::not_supported);
        } else if (errno != ENOENT && errno != ENOTDIR) {
            error = LastError();
        }
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = LastError();
    } else if (!S_ISREG(info.st_mode)) {
        error = std::make_error_code(std::errc::not_supported);
    } else if (static_cast<std::uint64_t>(info.st_size) > DataDirectory::kReadLimit) {
        error = std::make_error_code(std::errc::file_too_large);
    }
    std::string bytes;
    char buffer[8192];
    while (!error) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = LastError();
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is no save either.
        if (bytes.size() > DataDirectory::kReadLimit) error = std::make_error_code(std::errc::file_too_large);
    }
    ::close(fd);
    if (error) return std::nullopt;
    return bytes;
}

std::string Describe(const std::error_code& error) {
    if (error == std::errc::not_supported) return "not a regular file";
    if (error == std::errc::file_too_large)
        return "larger than " + std::to_string(DataDirectory::kReadLimit) + " bytes";
    return error.message();
}

// Makes renames and removals durable too. Best effort: not every file system can sync a folder.
void SyncFolder(const fs::path& folder, DataDirectory::DiskWrites& counts) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ++counts.syncs;
    ::close(fd);
}

bool IsTemporaryName(const std::string& name) {
    const auto mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return false;
    const std::string_view rest = std::string_view(name).substr(mark + kTempMark.size());
    return rest.empty() || rest.front() == '-';
}

}  // namespace

DataDirectory::DataDirectory(fs::path path) : path_(std::move(path)) { OpenDirectories().push_back(this); }

DataDirectory::~DataDirectory() {
    // The last chance this run has: what failed is tried once more whenever it last failed.
    Flush(true);
    auto& open = OpenDirectories();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void DataDirectory::FlushAll() {
    for (DataDirectory* directory : OpenDirectories()) directory->Flush();
}

fs::path DataDirectory::DefaultPath() {
    // Relative values of XDG_DATA_HOME are invalid by its own rules and are ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "dicegame";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "dicegame";
    return "./dicegame-data";
}

bool DataDirectory::Open() {
    const std::error_code error = PrepareFolder();
    // Another game keeps this folder: it was left untouched, and the app leaves.
    if (lock_.state() == FolderLock::State::HeldElsewhere) return true;
    if (!error) {
        inMemory_ = false;
        // Only the folder's keeper may: another game's temporary files are writes under way.
        if (lock_.state() == FolderLock::State::Held) RemoveStaleTemporaries();
        return true;
    }
    Log::Error("Data directory " + path_.string() + " is not usable (" + error.message() +
               "); progress is kept in memory only");
    inMemory_ = true;
    return false;
}

std::error_code DataDirectory::PrepareFolder() {
    std::error_code error;
    fs::create_directories(path_, error);
    if (!error && !fs::is_directory(path_, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) return error;
    // Even the write check would leave a trace in another game's folder.
    if (lock_.Take(path_) == FolderLock::State::HeldElsewhere)
        return std::make_error_code(std::errc::device_or_resource_busy);
    return WriteAtomically({}, std::string(kProbeBytes, '\n'), diskWrites_, path_);
}

void DataDirectory::RetryFolder() {
    if (PrepareFolder()) {
        lastFailure_ = Time::realtimeSinceStartup();
        return;
    }
    inMemory_ = false;
    // What memory holds now counts as failed stores, which this flush writes.
}

bool DataDirectory::RecreateFolder() {
    std::error_code error;
    if (fs::exists(path_, error) || !fs::create_directories(path_, error)) return false;
    Log::Warning("Data directory " + path_.string() + " was removed; made it again");
    // The files went with the folder: what this run knows of them goes back, before the newer saves.
    for (const auto& [name, bytes] : onDisk_) {
        if (memory_.contains(name)) continue;
        // One that fails is kept as a failed store, tried again at later flushes.
        if (WriteAtomically(path_ / name, bytes, diskWrites_)) memory_.emplace(name, bytes);
    }
    return true;
}

void DataDirectory::Remember(const std::string& name, std::optional<std::string> bytes) const {
    if (bytes) {
        onDisk_.insert_or_assign(name, std::move(*bytes));
    } else {
        onDisk_.erase(name);
    }
}

void DataDirectory::RemoveStaleTemporaries() {
    std::error_code error;
    for (fs::directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // A folder of such a name is no file of ours; a symlink goes (the link, never its target).
        if (IsTemporaryName(name) && it->symlink_status(ignored).type() != fs::file_type::directory) {
            ::unlink(it->path().c_str());
        }
    }
}

std::optional<std::string> DataDirectory::Read(const std::string& name) const {
    if (!Usable(name)) return std::nullopt;
    if (const auto found = dirty_.find(name); found != dirty_.end()) return found->second;
    return ReadStored(name);
}

std::optional<std::string> DataDirectory::ReadStored(const std::string& name) const {
    if (const auto kept = memory_.find(name); kept != memory_.end()) return kept->second;
    std::error_code error;
    std::optional<std::string> bytes = ReadWhole(path_ / name, error);
    // Some files are read every frame: a file that cannot be read is reported once, until it can be. In
    // memory-only mode the folder is known to be broken and that was said once already.
    if (!error) {
        unreadable_.erase(name);
        Remember(name, bytes);
    } else if (!inMemory_ && unreadable_.insert(name).second) {
        Log::Error("Could not read " + (path_ / name).string() + " (" + Describe(error) + ")");
    }
    return bytes;
}

bool DataDirectory::Write(const std::string& name, std::string_view bytes) {
    if (!Usable(name)) return false;
    dirty_.erase(name);
    const Stored stored = Store(name, bytes);
    if (stored == Stored::Written) Changed();
    return stored != Stored::Failed;
}

bool DataDirectory::WriteAtFrameEnd(const std::string& name, std::string bytes) {
    if (!Usable(name)) return false;
    dirty_.insert_or_assign(name, std::move(bytes));
    return true;
}

DataDirectory::Stored DataDirectory::Store(const std::string& name, std::string_view bytes) {
    if (inMemory_) {
        memory_.insert_or_assign(name, std::string(bytes));
        return Stored::Unchanged;
    }
    const bool failing = memory_.contains(name);
    // The game saves the same snapshot several times per move; a file that already holds these bytes
    // is left alone, which spares a flush to the disk each time.
    if (!failing) {
        std::error_code ignored;
        if (const auto current = ReadWhole(path_ / name, ignored); current && *current == bytes) {
            Remember(name, std::string(bytes));
            return Stored::Unchanged;
        }
    }
    std::error_code error = WriteAtomically(path_ / name, bytes, diskWrites_);
    if (error == std::errc::no_such_file_or_directory && RecreateFolder())
        error = WriteAtomically(path_ / name, bytes, diskWrites_);
    if (error) {
        // Said once: every flush tries the file again until it is stored.
        if (!failing) {
            Log::Error("Could not save " + (path_ / name).string() + " (" + error.message() +
                       "); the change is kept in memory until it can be saved");
        }
        memory_.insert_or_assign(name, std::string(bytes));
        lastFailure_ = Time::realtimeSinceStartup();
        return Stored::Failed;
    }
    memory_.erase(name);
    Remember(name, std::string(bytes));
    return Stored::Written;
}

void DataDirectory::Flush() { Flush(RetryDue()); }

bool DataDirectory::RetryDue() const {
    const double now = Time::realtimeSinceStartup();
    return !lastFailure_ || now < *lastFailure_ || now - *lastFailure_ >= kRetrySeconds;
}

void DataDirectory::Flush(bool retry) {
    const bool wasFailing = inMemory_ || !memory_.empty();
    if (inMemory_ && retry) RetryFolder();
    if (dirty_.empty() && (inMemory_ || memory_.empty() || !retry)) return;
    Contents batch = std::move(dirty_);
    dirty_.clear();
    bool changed = false;
    if (!inMemory_ && retry) RetryFailed(batch, changed);
    for (const FileSet& set : sets_) CommitSet(set, batch, changed);
    for (const auto& [name, bytes] : batch) changed = Store(name, bytes) == Stored::Written || changed;
    if (changed) Changed();
    if (wasFailing && !inMemory_ && memory_.empty())
        Log::Info("Progress reaches " + path_.string() + " again");
}

void DataDirectory::RetryFailed(Contents& batch, bool& changed) {
    std::vector<std::string> removed;
    for (const auto& [name, bytes] : memory_) {
        // A newer dirty text of the file replaces what failed.
        if (bytes) {
            batch.try_emplace(name, *bytes);
        } else if (!batch.contains(name)) {
            std::error_code error;
            changed = fs::remove(path_ / name, error) || changed;
            if (error) continue;
            removed.push_back(name);
            Remember(name, std::nullopt);
        }
    }
    for (const std::string& name : removed) memory_.erase(name);
}

void DataDirectory::CommitSet(const FileSet& set, Contents& batch, bool& changed) {
    const auto inBatch = [&](const std::string& name) { return batch.contains(name); };
    if (!inBatch(set.record) && std::none_of(set.members.begin(), set.members.end(), inBatch)) return;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const std::string& member : set.members) {
        const auto found = batch.find(member);
        const std::optional<std::string> text =
            found != batch.end() ? std::optional<std::string>(found->second) : ReadStored(member);
        record[member] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
    }
    // A record that an earlier flush could not store is made afresh here.
    batch.erase(set.record);
    // The record first: once it is whole, the loader can finish the set from it whatever happens next.
    const std::string recordText =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const Stored stored = Store(set.record, recordText);
    changed = stored == Stored::Written || changed;
    for (const std::string& member : set.members) {
        const auto found = batch.find(member);
        if (found == batch.end()) continue;
        if (stored == Stored::Failed) {
            // Without its record on the disk a member would mix two moments there: the set waits, whole,
            // for a flush that can store the record.
            memory_.insert_or_assign(member, std::move(found->second));
        } else {
            changed = Store(member, found->second) == Stored::Written || changed;
        }
        batch.erase(found);
    }
}

void DataDirectory::CommitTogether(std::string record, std::vector<std::string> members) {
    if (!Usable(record) ||
        !std::all_of(members.begin(), members.end(), [this](const std::string& m) { return Usable(m); })) {
        return;
    }
    sets_.push_back({std::move(record), std::move(members)});
    RecoverSet(sets_.back());
}

void DataDirectory::RecoverSet(const FileSet& set) {
    const std::optional<std::string> text = Read(set.record);
    if (!text) return;
    const auto record = JsonText::Parse(*text);
    const bool whole =
        record.is_object() && std::all_of(set.members.begin(), set.members.end(), [&](const auto& m) {
            return record.contains(m) && (record[m].is_string() || record[m].is_null());
        });
    if (!whole) {
        Log::Error("Commit record " + set.record + " is damaged; its files are used as they are");
        return;
    }
    for (const std::string& member : set.members) {
        const nlohmann::ordered_json& wanted = record[member];
        const std::optional<std::string> held = Read(member);
        const std::optional<std::string> want =
            wanted.is_string() ? std::optional<std::string>(wanted.get<std::string>()) : std::nullopt;
        if (held == want) continue;
        Log::Warning(member + " was left from another moment than " + set.record + "; restored from it");
        if (want) {
            Write(member, *want);
        } else {
            Remove(member);
        }
    }
}

bool DataDirectory::Exists(const std::string& name) const {
    if (!Usable(name)) return false;
    if (dirty_.contains(name)) return true;
    if (const auto kept = memory_.find(name); kept != memory_.end()) return kept->second.has_value();
    std::error_code ignored;
    return fs::is_regular_file(fs::symlink_status(path_ / name, ignored));
}

bool DataDirectory::Create(const std::string& name) {
    if (!Usable(name)) return false;
    return Exists(name) || Write(name, {});
}

bool DataDirectory::Rename(const std::string& from, const std::string& to) {
    if (!Usable(from) || !Usable(to)) return false;
    if (from == to) return Exists(from);
    Flush();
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
    auto moved = onDisk_.extract(from);
    Remember(to, moved ? std::optional<std::string>(std::move(moved.mapped())) : std::nullopt);
    Changed();
    return true;
}

bool DataDirectory::Remove(const std::string& name) {
    if (!Usable(name)) return false;
    dirty_.erase(name);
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
    Remember(name, std::nullopt);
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

void DataDirectory::Changed() {
    SyncFolder(path_, diskWrites_);
    if (writeListener_) writeListener_();
}

}  // namespace engine
