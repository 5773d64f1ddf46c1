#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/FolderLock.h"

namespace engine {

// The folder that keeps the player's progress, with whole-file operations by plain file name.
// Every write goes through a new temporary file, fsync and a rename, so a crash leaves either the old or
// the new content, never a torn file.
//
// The game's own saves are deferred: WriteAtFrameEnd marks a file dirty and keeps its newest bytes,
// which every read sees at once; Flush writes each dirty file once. The frame loop flushes every open
// directory at the end of each frame (FlushAll), and a directory flushes when it goes (at quit), so a
// crash loses at most the current frame's changes. Files declared as a set are committed together: a
// commit record holding all of their texts is written first, and the loader rolls the set forward to
// it, so after a crash they are all from one moment.
//
// Nothing here throws or stops the game: a folder that cannot be used switches to memory-only mode
// (one error line), and a single failed write keeps its content in memory so the game goes on. What did
// not reach the disk is tried again by later flushes, once a second of real time, and at quit: a folder
// in memory-only mode is probed again, a failed file is written again, a removed folder is made again.
class DataDirectory {
public:
    // Files larger than this are not read: no save of the game comes near it, and a file that does is
    // not the game's own (a device, a runaway copy).
    static constexpr std::size_t kReadLimit = 4 * 1024 * 1024;

    // What reached the disk, for tests and benchmarks.
    struct DiskWrites {
        int files = 0;
        int syncs = 0;
    };

    explicit DataDirectory(std::filesystem::path path);
    // Flushes what is still dirty.
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    // $XDG_DATA_HOME/dicegame, else $HOME/.local/share/dicegame, else ./dicegame-data.
    static std::filesystem::path DefaultPath();
    // Flushes every directory that exists; the frame loop calls it once at the end of each frame.
    static void FlushAll();

    // Creates the folder, takes its lock (FolderLock), proves the folder writable with as many bytes as the
    // game's saves take and removes temporary files a crash left behind; false (and memory-only mode) when
    // the folder is not usable. When another game holds the lock (heldElsewhere()) it stops there, having
    // touched nothing in the folder, and returns true: the app then leaves, while tests that open one
    // folder twice in a process go on.
    bool Open();

    // Only regular files are read (a FIFO, a device or a folder of that name reads as an error), up to
    // kReadLimit bytes.
    std::optional<std::string> Read(const std::string& name) const;
    // At once, bypassing the frame's batch.
    bool Write(const std::string& name, std::string_view bytes);
    // Marks the file dirty; reads see the bytes at once, the disk at the next Flush.
    bool WriteAtFrameEnd(const std::string& name, std::string bytes);
    // Writes every dirty file, and the files whose store failed before when a second has passed since the
    // last failure (sets first, through their commit record; when the record cannot be stored, neither
    // are the set's files); one folder sync at the end.
    void Flush();
    // `members` are committed together from now on, through the commit record `record`. Declaring the
    // set also recovers it: members whose text differs from the record's are rewritten from it.
    void CommitTogether(std::string record, std::vector<std::string> members);

    bool Exists(const std::string& name) const;
    // An empty file, unless the file already exists.
    bool Create(const std::string& name);
    // Replaces `to` if it exists.
    bool Rename(const std::string& from, const std::string& to);
    // True when the file is gone afterwards, including when it never existed.
    bool Remove(const std::string& name);

    const std::filesystem::path& path() const { return path_; }
    bool inMemory() const { return inMemory_; }
    bool heldElsewhere() const { return lock_.state() == FolderLock::State::HeldElsewhere; }
    // Whether progress is failing to reach lasting storage right now: a store of this folder failed and
    // has not worked since, or the storage behind the folder (the browser's) reported a failure. The game
    // shows the player a notice meanwhile.
    bool storesFailing() const { return inMemory_ || !memory_.empty() || backingStoreFailing_; }
    // Told by the platform whose storage lies behind the folder (the web page's IndexedDB).
    void SetBackingStoreFailing(bool failing) { backingStoreFailing_ = failing; }
    const DiskWrites& diskWrites() const { return diskWrites_; }
    // Called after every change that reached the disk, once per flush (the web build syncs its browser
    // storage there).
    void SetWriteListener(std::function<void()> listener) { writeListener_ = std::move(listener); }

private:
    using Contents = std::map<std::string, std::string, std::less<>>;
    enum class Stored { Unchanged, Written, Failed };
    struct FileSet {
        std::string record;
        std::vector<std::string> members;
    };

    bool Usable(const std::string& name) const;
    // The disk's content of a file, bypassing what is dirty.
    std::optional<std::string> ReadStored(const std::string& name) const;
    // One file to the disk, or to memory when that fails.
    Stored Store(const std::string& name, std::string_view bytes);
    void Flush(bool retry);
    bool RetryDue() const;
    void CommitSet(const FileSet& set, Contents& batch, bool& changed);
    void RecoverSet(const FileSet& set);
    // Creates the folder, takes its lock and writes a probe the size of the game's saves into it.
    std::error_code PrepareFolder();
    // In memory-only mode: once the folder takes files again, what memory holds goes to the disk.
    void RetryFolder();
    // Adds the files whose last store failed to the flush's batch; tries their failed removals again.
    void RetryFailed(Contents& batch, bool& changed);
    // Makes a removed folder again and puts back the files it held.
    bool RecreateFolder();
    void Remember(const std::string& name, std::optional<std::string> bytes) const;
    void RemoveStaleTemporaries();
    void Changed();

    std::filesystem::path path_;
    FolderLock lock_;
    bool inMemory_ = false;
    // Files whose newest state exists only here: every file in memory-only mode, otherwise those whose
    // last change failed on disk (stores are failing while there are any). An empty value means the file
    // was removed.
    std::map<std::string, std::optional<std::string>, std::less<>> memory_;
    // The last bytes this run read from or stored to each file on the disk: what a removed folder held.
    mutable Contents onDisk_;
    // Written at the next flush.
    Contents dirty_;
    std::vector<FileSet> sets_;
    // Files whose read failed, reported once.
    mutable std::set<std::string, std::less<>> unreadable_;
    DiskWrites diskWrites_;
    // Real time (Time::realtimeSinceStartup) of the last store or probe that failed.
    std::optional<double> lastFailure_;
    bool backingStoreFailing_ = false;
    std::function<void()> writeListener_;
};

}  // namespace engine
