#include "engine/storage/DataDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/time/Time.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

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

}  // namespace

DataDirectory::DataDirectory(fs::path path) : path_(std::move(path)), folder_(path_, kProbeBytes) {
    OpenDirectories().push_back(this);
}

DataDirectory::~DataDirectory() {
    // The last chance this run has: what failed is tried once more whenever it last failed.
    HandOver(true, true);
    auto& open = OpenDirectories();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void DataDirectory::FlushAllInBackground() {
    for (DataDirectory* directory : OpenDirectories()) directory->FlushInBackground();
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
    const std::error_code error = folder_.Open();
    // Another game keeps this folder: it was left untouched, and the app leaves.
    if (!error || folder_.heldElsewhere()) return true;
    Log::Error("Data directory " + path_.string() + " is not usable (" + error.message() +
               "); progress is kept in memory only");
    return false;
}

std::optional<std::string> DataDirectory::Read(const std::string& name) const {
    if (!Usable(name)) return std::nullopt;
    if (const auto found = dirty_.find(name); found != dirty_.end()) return found->second;
    if (FolderWriter::Held unstored = folder_.Unstored(name)) return std::move(*unstored);
    return ReadStored(name);
}

bool DataDirectory::HoldsText(const std::string& name) const {
    if (!Usable(name)) return false;
    if (const auto found = dirty_.find(name); found != dirty_.end()) return !found->second.empty();
    const std::optional<std::string> text = Stored(name);
    return text && !text->empty();
}

std::optional<std::string> DataDirectory::ReadStored(const std::string& name) const {
    std::error_code error;
    std::optional<std::string> bytes = DiskFiles::ReadWhole(path_ / name, kReadLimit, error);
    // Some files are read every frame: a file that cannot be read is reported once, until it can be. In
    // memory-only mode the folder is known to be broken and that was said once already.
    if (!error) {
        unreadable_.erase(name);
        folder_.Remember(name, bytes);
    } else if (!folder_.inMemory() && unreadable_.insert(name).second) {
        Log::Error("Could not read " + (path_ / name).string() + " (" +
                   DiskFiles::Describe(error, kReadLimit) + ")");
    }
    return bytes;
}

std::optional<std::string> DataDirectory::Stored(const std::string& name) const {
    if (FolderWriter::Held known = folder_.Known(name)) return std::move(*known);
    return ReadStored(name);
}

bool DataDirectory::Write(const std::string& name, std::string_view bytes) {
    if (!Usable(name)) return false;
    dirty_.erase(name);
    if (folder_.Known(name) == FolderWriter::Held(std::string(bytes)) && !folder_.Kept(name)) return true;
    Store({{name, std::string(bytes)}}, false, true);
    return folder_.inMemory() || !folder_.Kept(name);
}

bool DataDirectory::WriteAtFrameEnd(const std::string& name, std::string bytes) {
    if (!Usable(name)) return false;
    dirty_.insert_or_assign(name, std::move(bytes));
    return true;
}

void DataDirectory::Flush() { HandOver(RetryDue(), true); }

void DataDirectory::FlushInBackground() {
    WriteWriterLines();
    HandOver(RetryDue(), frameEndWaits_);
}

bool DataDirectory::RetryDue() const {
    const std::optional<double> last = folder_.lastFailure();
    const double now = Time::realtimeSinceStartup();
    return !last || now < *last || now - *last >= kRetrySeconds;
}

void DataDirectory::HandOver(bool retry, bool wait) {
    const bool retrying = retry && folder_.failing();
    // The game saves the same snapshot several times per move: a file that holds these bytes already
    // (or is about to) is left alone, which spares the disk a write and a sync each time.
    FolderWriter::Changes changes;
    for (auto& [name, bytes] : dirty_) {
        if (folder_.Known(name) != FolderWriter::Held(bytes)) changes.emplace(name, std::move(bytes));
    }
    dirty_.clear();
    AddRecords(changes);
    if (!changes.empty() || retrying) {
        Store(std::move(changes), retrying, wait);
    } else if (wait) {
        Settle();
    }
}

void DataDirectory::Store(FolderWriter::Changes changes, bool retry, bool wait) {
    const FolderWriter::Ticket ticket =
        folder_.HandOver(std::move(changes), retry, Time::realtimeSinceStartup());
    if (wait) Settle();
    if (writeListener_ && folder_.MayHaveChanged(ticket)) writeListener_();
}

void DataDirectory::Settle() {
    folder_.Wait();
    WriteWriterLines();
}

void DataDirectory::WriteWriterLines() {
    for (const Log::Entry& line : folder_.TakeLines()) {
        switch (line.level) {
            case Log::Level::Info:
                Log::Info(line.text);
                break;
            case Log::Level::Warning:
                Log::Warning(line.text);
                break;
            case Log::Level::Error:
                Log::Error(line.text);
                break;
        }
    }
}

void DataDirectory::AddRecords(FolderWriter::Changes& changes) const {
    for (const FileSet& set : sets_) {
        const auto changed = [&](const std::string& member) { return changes.contains(member); };
        if (std::none_of(set.members.begin(), set.members.end(), changed)) continue;
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (const std::string& member : set.members) {
            const auto found = changes.find(member);
            const std::optional<std::string> text = found != changes.end() ? found->second : Stored(member);
            record[member] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
        }
        changes.insert_or_assign(
            set.record, record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
}

void DataDirectory::CommitTogether(std::string record, std::vector<std::string> members) {
    if (!Usable(record) ||
        !std::all_of(members.begin(), members.end(), [this](const std::string& m) { return Usable(m); })) {
        return;
    }
    folder_.AddSet(record, members);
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
    if (const FolderWriter::Held unstored = folder_.Unstored(name)) return unstored->has_value();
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
    if (folder_.inMemory() || folder_.Kept(from)) {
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
    folder_.Renamed(from, to);
    if (writeListener_) writeListener_();
    return true;
}

bool DataDirectory::Remove(const std::string& name) {
    if (!Usable(name)) return false;
    dirty_.erase(name);
    Store({{name, std::nullopt}}, false, true);
    return folder_.inMemory() || !folder_.Kept(name);
}

bool DataDirectory::Usable(const std::string& name) const {
    // The names come from the game's own code, but none may ever reach outside the folder.
    const bool plain = !name.empty() && name != "." && name.find_first_of("/\\") == std::string::npos &&
                       name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
    if (!plain) Log::Error("Refused file name \"" + name + "\": not a plain name inside the data directory");
    return plain;
}

}  // namespace engine
