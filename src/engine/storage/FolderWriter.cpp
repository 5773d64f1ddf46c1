#include "engine/storage/FolderWriter.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

FolderWriter::FolderWriter(fs::path path, std::size_t probeBytes)
    : path_(std::move(path)), probeBytes_(probeBytes) {}

std::error_code FolderWriter::Open() {
    const std::error_code error = PrepareFolder();
    // Another game keeps this folder: it is left untouched.
    if (heldElsewhere()) return error;
    {
        std::lock_guard lock(mutex_);
        inMemory_ = static_cast<bool>(error);
    }
    // Only the folder's keeper may: another game's temporary files are writes under way.
    if (!error && lock_.state() == FolderLock::State::Held) RemoveStaleTemporaries();
    return error;
}

std::error_code FolderWriter::PrepareFolder() {
    std::error_code error;
    fs::create_directories(path_, error);
    if (!error && !fs::is_directory(path_, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) return error;
    FolderLock::State state;
    {
        std::lock_guard lock(mutex_);
        state = lock_.Take(path_);
    }
    // Even the write check would leave a trace in another game's folder.
    if (state == FolderLock::State::HeldElsewhere)
        return std::make_error_code(std::errc::device_or_resource_busy);
    DiskFiles::Writes counts;
    error = DiskFiles::Probe(path_, probeBytes_, counts);
    std::lock_guard lock(mutex_);
    writes_ += counts;
    return error;
}

void FolderWriter::RemoveStaleTemporaries() {
    std::error_code error;
    for (fs::directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // A folder of such a name is no file of ours; a symlink goes (the link, never its target).
        if (DiskFiles::IsTemporaryName(name) &&
            it->symlink_status(ignored).type() != fs::file_type::directory) {
            ::unlink(it->path().c_str());
        }
    }
}

void FolderWriter::AddSet(std::string record, std::vector<std::string> members) {
    std::lock_guard lock(mutex_);
    sets_.push_back({std::move(record), std::move(members)});
}

FolderWriter::Ticket FolderWriter::HandOver(Changes changes, bool retry, double now) {
    Ticket ticket;
    {
        std::lock_guard lock(mutex_);
        for (auto& [name, bytes] : changes) queued_.files.insert_or_assign(name, std::move(bytes));
        queued_.retry = queued_.retry || retry;
        queued_.now = now;
        queued_.ticket = ticket = ++handedOver_;
    }
    worker_.Wake();
    return ticket;
}

bool FolderWriter::MayHaveChanged(Ticket ticket) const {
    std::lock_guard lock(mutex_);
    return storedThrough_ < ticket || changedThrough_ >= ticket;
}

void FolderWriter::Wait() { worker_.Wait(); }

void FolderWriter::StoreNext() {
    Batch batch;
    std::vector<FileSet> sets;
    {
        std::lock_guard lock(mutex_);
        // A wake that came while the run before took its batch finds none left.
        if (queued_.ticket == 0) return;
        batch = std::exchange(queued_, {});
        inFlight_ = batch.files;
        sets = sets_;
    }
    Store(std::move(batch), sets);
    std::lock_guard lock(mutex_);
    inFlight_.clear();
}

void FolderWriter::Store(Batch batch, const std::vector<FileSet>& sets) {
    const bool wasFailing = failing();
    if (inMemory() && batch.retry) RetryFolder(batch.now);
    Changes work = std::move(batch.files);
    {
        std::lock_guard lock(mutex_);
        if (inMemory_) {
            for (auto& [name, bytes] : work) memory_.insert_or_assign(name, std::move(bytes));
            storedThrough_ = batch.ticket;
            return;
        }
        // A newer text of a file replaces what failed.
        if (batch.retry) {
            for (const auto& [name, bytes] : memory_) work.try_emplace(name, bytes);
        }
    }
    bool changed = false;
    for (const FileSet& set : sets) CommitSet(set, work, changed, batch.now);
    for (const auto& [name, bytes] : work)
        changed = StoreFile(name, bytes, batch.now) == Stored::Written || changed;
    DiskFiles::Writes counts;
    if (changed) DiskFiles::SyncFolder(path_, counts);
    std::lock_guard lock(mutex_);
    writes_ += counts;
    storedThrough_ = batch.ticket;
    if (changed) changedThrough_ = batch.ticket;
    const bool nowFailing = inMemory_ || !memory_.empty();
    if (wasFailing && !nowFailing)
        lines_.push_back({Log::Level::Info, "Progress reaches " + path_.string() + " again"});
}

void FolderWriter::CommitSet(const FileSet& set, Changes& work, bool& changed, double now) {
    // Members without their record are stored with the other files: their record is on the disk already.
    const auto record = work.find(set.record);
    if (record == work.end()) return;
    // The record first: once it is whole, the loader can finish the set from it whatever happens next.
    const Stored stored = StoreFile(set.record, record->second, now);
    work.erase(record);
    changed = stored == Stored::Written || changed;
    for (const std::string& member : set.members) {
        const auto found = work.find(member);
        if (found == work.end()) continue;
        if (stored == Stored::Failed) {
            // Without its record on the disk a member would mix two moments there: the set waits, whole,
            // for a batch that can store the record.
            std::lock_guard lock(mutex_);
            memory_.insert_or_assign(member, std::move(found->second));
        } else {
            changed = StoreFile(member, found->second, now) == Stored::Written || changed;
        }
        work.erase(found);
    }
}

FolderWriter::Stored FolderWriter::StoreFile(const std::string& name, const std::optional<std::string>& bytes,
                                             double now) {
    const bool wasKept = Kept(name);
    DiskFiles::Writes counts;
    std::error_code error;
    bool removed = false;
    if (bytes) {
        error = DiskFiles::WriteAtomically(path_ / name, *bytes, counts);
        if (error == std::errc::no_such_file_or_directory && RecreateFolder(counts))
            error = DiskFiles::WriteAtomically(path_ / name, *bytes, counts);
    } else {
        removed = fs::remove(path_ / name, error);
    }
    std::lock_guard lock(mutex_);
    writes_ += counts;
    if (error) {
        // Said once: every retry tries the file again until it is stored.
        if (!wasKept && bytes) {
            lines_.push_back(
                {Log::Level::Error, "Could not save " + (path_ / name).string() + " (" + error.message() +
                                        "); the change is kept in memory until it can be saved"});
        } else if (!wasKept) {
            lines_.push_back({Log::Level::Error,
                              "Could not remove " + (path_ / name).string() + " (" + error.message() + ")"});
        }
        memory_.insert_or_assign(name, bytes);
        lastFailure_ = now;
        return Stored::Failed;
    }
    memory_.erase(name);
    onDisk_.insert_or_assign(name, bytes);
    return bytes || removed ? Stored::Written : Stored::Unchanged;
}

void FolderWriter::RetryFolder(double now) {
    if (PrepareFolder()) {
        std::lock_guard lock(mutex_);
        lastFailure_ = now;
        return;
    }
    // What memory holds now counts as failed stores, which this batch stores.
    std::lock_guard lock(mutex_);
    inMemory_ = false;
}

bool FolderWriter::RecreateFolder(DiskFiles::Writes& counts) {
    std::error_code error;
    if (fs::exists(path_, error) || !fs::create_directories(path_, error)) return false;
    Changes held;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(
            {Log::Level::Warning, "Data directory " + path_.string() + " was removed; made it again"});
        for (const auto& [name, bytes] : onDisk_) {
            if (bytes && !memory_.contains(name)) held.emplace(name, bytes);
        }
    }
    // The files went with the folder: what this run knows of them goes back, before the newer saves. One
    // that fails is kept as a failed store, tried again later.
    for (const auto& [name, bytes] : held) {
        if (!DiskFiles::WriteAtomically(path_ / name, *bytes, counts)) continue;
        std::lock_guard lock(mutex_);
        memory_.emplace(name, bytes);
    }
    return true;
}

void FolderWriter::Renamed(const std::string& from, const std::string& to) {
    DiskFiles::Writes counts;
    DiskFiles::SyncFolder(path_, counts);
    std::lock_guard lock(mutex_);
    writes_ += counts;
    memory_.erase(to);
    auto moved = onDisk_.extract(from);
    onDisk_.insert_or_assign(to, moved ? std::move(moved.mapped()) : std::nullopt);
    onDisk_.insert_or_assign(from, std::nullopt);
}

FolderWriter::Held FolderWriter::Unstored(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const Changes* newest : {&queued_.files, &inFlight_, &memory_}) {
        if (const auto found = newest->find(name); found != newest->end()) return found->second;
    }
    return std::nullopt;
}

FolderWriter::Held FolderWriter::Known(const std::string& name) const {
    if (Held unstored = Unstored(name)) return unstored;
    std::lock_guard lock(mutex_);
    if (const auto found = onDisk_.find(name); found != onDisk_.end()) return found->second;
    return std::nullopt;
}

void FolderWriter::Remember(const std::string& name, std::optional<std::string> bytes) {
    std::lock_guard lock(mutex_);
    onDisk_.insert_or_assign(name, std::move(bytes));
}

bool FolderWriter::Kept(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return memory_.contains(name);
}

bool FolderWriter::failing() const {
    std::lock_guard lock(mutex_);
    return inMemory_ || !memory_.empty();
}

bool FolderWriter::inMemory() const {
    std::lock_guard lock(mutex_);
    return inMemory_;
}

bool FolderWriter::heldElsewhere() const {
    std::lock_guard lock(mutex_);
    return lock_.state() == FolderLock::State::HeldElsewhere;
}

std::optional<double> FolderWriter::lastFailure() const {
    std::lock_guard lock(mutex_);
    return lastFailure_;
}

DiskFiles::Writes FolderWriter::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<Log::Entry> FolderWriter::TakeLines() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
}

}  // namespace engine
