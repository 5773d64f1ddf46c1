#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/DiskFiles.h"
#include "engine/storage/FolderWriter.h"

namespace engine {

// The folder that keeps the player's progress, with whole-file operations by plain file name.
// Every write goes through a new temporary file, fsync and a rename, so a crash leaves either the old or
// the new content, never a torn file.
//
// The game's own saves are deferred: WriteAtFrameEnd marks a file dirty and keeps its newest bytes,
// which every read sees at once. At the end of each frame (FlushAllInBackground) each dirty file whose
// bytes differ from what is stored is handed to the folder's writer, which stores it on a thread of its
// own (FolderWriter), in play while the next frames run; reads see the handed bytes until they are on
// the disk. Quit (a directory that goes) and FlushAll wait for the writer. A kill loses what the writer
// had not stored: on a disk that keeps up with the frames, the last frame's changes. Files declared as a set
// are committed together: a commit record holding all of their texts is stored first, and the loader rolls
// the set forward to it, so after a crash they are all from one moment; a set none of whose files changed
// writes no record.
//
// Nothing here throws or stops the game: a folder that cannot be used switches to memory-only mode
// (one error line), and a single failed write keeps its content in memory so the game goes on. What did
// not reach the disk is tried again once a second of real time and at quit: a folder in memory-only mode
// is probed again, a failed file is written again, a removed folder is made again.
class DataDirectory {
public:
    // Files larger than this are not read: no save of the game comes near it, and a file that does is
    // not the game's own (a device, a runaway copy).
    static constexpr std::size_t kReadLimit = 4 * 1024 * 1024;

    using DiskWrites = DiskFiles::Writes;

    explicit DataDirectory(std::filesystem::path path);
    // Stores what is still dirty and waits for the writer.
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    // $XDG_DATA_HOME/dicegame, else $HOME/.local/share/dicegame, else ./dicegame-data.
    static std::filesystem::path DefaultPath();
    // Hands every open directory's dirty files to its writer; the frame loop calls it once at the end of
    // each frame.
    static void FlushAllInBackground();
    // Flushes every open directory and waits until what was handed over is stored (or kept in memory
    // after a failure): the page calls it when it is hidden, tests before they look at the disk.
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
    // Whether the file holds any bytes, from what this run stored or read: for checks made every frame.
    bool HoldsText(const std::string& name) const;
    // At once, bypassing the frame's batch; returns when the file is stored.
    bool Write(const std::string& name, std::string_view bytes);
    // Marks the file dirty; reads see the bytes at once, the disk after the next flush.
    bool WriteAtFrameEnd(const std::string& name, std::string bytes);
    // Hands the dirty files to the writer, and the files whose store failed before when a second has
    // passed since the last failure; returns when they are stored.
    void Flush();
    // The same at the end of a frame: returns at once unless the frame end waits (SetFrameEndWaits).
    void FlushInBackground();
    // Whether the end of a frame waits until its files are stored. Waiting (the default) keeps a run
    // the same frame for frame, whatever the disk's speed, as tests and scripted replays need: the notice
    // of failing stores, the log and the tries again then come at the same frames every time. Play (a
    // window, the page, the bot and the benchmarks) does not wait, so no frame waits for the disk.
    void SetFrameEndWaits(bool waits) { frameEndWaits_ = waits; }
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
    bool inMemory() const { return folder_.inMemory(); }
    bool heldElsewhere() const { return folder_.heldElsewhere(); }
    // Whether progress is failing to reach lasting storage right now: a store of this folder failed and
    // has not worked since, or the storage behind the folder (the browser's) reported a failure. The game
    // shows the player a notice meanwhile.
    bool storesFailing() const { return folder_.failing() || backingStoreFailing_; }
    // Told by the platform whose storage lies behind the folder (the web page's IndexedDB).
    void SetBackingStoreFailing(bool failing) { backingStoreFailing_ = failing; }
    DiskWrites diskWrites() const { return folder_.writes(); }
    // Called on the game's thread after a flush or a write handed changes to the writer, with the folder's
    // reads showing the moment handed over, unless the writer has stored them already and found nothing
    // changed on the disk (as after a failed store). Without a writer thread they are always stored by
    // then: the web build syncs its browser storage there.
    void SetWriteListener(std::function<void()> listener) { writeListener_ = std::move(listener); }

private:
    using Contents = std::map<std::string, std::string, std::less<>>;
    struct FileSet {
        std::string record;
        std::vector<std::string> members;
    };

    bool Usable(const std::string& name) const;
    // The disk's content of a file, remembered by the writer.
    std::optional<std::string> ReadStored(const std::string& name) const;
    // What is stored or about to be, read from the disk only when the writer knows nothing of the file.
    std::optional<std::string> Stored(const std::string& name) const;
    // The dirty files that differ from what is stored, with their sets' records.
    void HandOver(bool retry, bool wait);
    // To the writer; the listener hears of it unless the writer is known to have changed nothing.
    void Store(FolderWriter::Changes changes, bool retry, bool wait);
    // Waits for the writer and writes its log lines.
    void Settle();
    void WriteWriterLines();
    bool RetryDue() const;
    // A fresh commit record for every set with a changed member.
    void AddRecords(FolderWriter::Changes& changes) const;
    void RecoverSet(const FileSet& set);

    std::filesystem::path path_;
    // Mutable: a read of the disk tells the writer what the file holds.
    mutable FolderWriter folder_;
    // Handed over at the next flush.
    Contents dirty_;
    std::vector<FileSet> sets_;
    // Files whose read failed, reported once.
    mutable std::set<std::string, std::less<>> unreadable_;
    bool backingStoreFailing_ = false;
    bool frameEndWaits_ = true;
    std::function<void()> writeListener_;
};

}  // namespace engine
