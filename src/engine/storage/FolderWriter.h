#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/BackgroundWorker.h"
#include "engine/storage/DiskFiles.h"
#include "engine/storage/FolderLock.h"

namespace engine {

// The disk's side of a data directory. The game's thread hands it batches of changed files, and it
// stores them in order on a thread of its own where there is one (BackgroundWorker): each file through
// a new temporary file, fsync and a rename, a set's commit record before its members, one folder sync a
// batch. Batches handed over while one is stored are stored together next. What cannot be stored is
// kept in memory and tried again when a batch asks for it: a failed file is written again, a removed
// folder is made again with the files it held, a folder in memory-only mode is probed again.
//
// Everything it shares with the game's thread sits behind one mutex, never held while the disk works,
// so the game's reads and a frame's hand-over never wait for the disk.
class FolderWriter {
public:
    // New bytes of files; nothing for a file to remove.
    using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;
    // A file's bytes as far as the writer knows them: nothing when it knows nothing of the file, an empty
    // inner value when the file is absent.
    using Held = std::optional<std::optional<std::string>>;
    // Names a hand-over.
    using Ticket = std::uint64_t;

    FolderWriter(std::filesystem::path path, std::size_t probeBytes);
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    // The game's thread, before anything is handed over. Creates the folder, takes its lock and proves it
    // writable, then removes temporary files a crash left behind; on an error the writer keeps everything
    // in memory. When another game holds the lock it stops there, having touched nothing in the folder.
    std::error_code Open();
    // The set's files are stored after its record, and only once the record is.
    void AddSet(std::string record, std::vector<std::string> members);

    // Stored after what was handed over before. With `retry` what failed is tried again, and a folder in
    // memory-only mode is probed again. `now` is the game's real time, by which the tries are spaced.
    Ticket HandOver(Changes changes, bool retry, double now);
    // False once the hand-over is stored without a change on the disk (a store that failed, memory-only
    // mode); true before it is stored.
    bool MayHaveChanged(Ticket ticket) const;
    // Until everything handed over is stored or kept in memory.
    void Wait();
    // The game's thread, with the writer waited for: the disk renamed `from` to `to`.
    void Renamed(const std::string& from, const std::string& to);

    // The newest bytes of a file that are not on the disk yet: handed over, or kept in memory.
    Held Unstored(const std::string& name) const;
    // Unstored, else the bytes last read from the disk or stored to it.
    Held Known(const std::string& name) const;
    // What a read of the disk found.
    void Remember(const std::string& name, std::optional<std::string> bytes);
    // Whether the file's newest bytes failed to reach the disk and wait in memory.
    bool Kept(const std::string& name) const;
    bool failing() const;
    bool inMemory() const;
    bool heldElsewhere() const;
    // The real time of the last store or probe that failed.
    std::optional<double> lastFailure() const;
    DiskFiles::Writes writes() const;
    // The log lines of the writer's thread since the last call, for the game's thread to write (the log
    // is the game thread's).
    std::vector<Log::Entry> TakeLines();

private:
    enum class Stored { Unchanged, Written, Failed };
    struct FileSet {
        std::string record;
        std::vector<std::string> members;
    };
    struct Batch {
        Changes files;
        bool retry = false;
        double now = 0;
        // The newest hand-over it holds.
        Ticket ticket = 0;
    };

    // The worker's job: stores the batch handed over last.
    void StoreNext();
    void Store(Batch batch, const std::vector<FileSet>& sets);
    void CommitSet(const FileSet& set, Changes& work, bool& changed, double now);
    Stored StoreFile(const std::string& name, const std::optional<std::string>& bytes, double now);
    // Creates the folder, takes its lock and writes a probe of probeBytes_ into it.
    std::error_code PrepareFolder();
    void RetryFolder(double now);
    // Makes a removed folder again and puts back the files it held.
    bool RecreateFolder(DiskFiles::Writes& counts);
    void RemoveStaleTemporaries();

    const std::filesystem::path path_;
    const std::size_t probeBytes_;
    FolderLock lock_;

    mutable std::mutex mutex_;
    // Handed over, not taken by the writer yet.
    Batch queued_;
    // Being stored; the game's reads see its bytes until they are on the disk or kept in memory.
    Changes inFlight_;
    std::vector<FileSet> sets_;
    bool inMemory_ = false;
    // Files whose newest state exists only here: every file in memory-only mode, otherwise those whose
    // last change failed on the disk (stores are failing while there are any).
    Changes memory_;
    // The last bytes this run read from or stored to each file on the disk: what a removed folder held.
    Changes onDisk_;
    std::optional<double> lastFailure_;
    DiskFiles::Writes writes_;
    std::vector<Log::Entry> lines_;
    Ticket handedOver_ = 0;
    Ticket storedThrough_ = 0;
    Ticket changedThrough_ = 0;

    // Last: its thread uses everything above.
    BackgroundWorker worker_{[this] { StoreNext(); }};
};

}  // namespace engine
