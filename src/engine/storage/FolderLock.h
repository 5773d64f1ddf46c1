#pragma once

#include <filesystem>

namespace engine {

// An exclusive advisory lock on a folder, so that one game at a time keeps it: a second game over the
// same saves would replace the first one's whole preference store and remove its temporary files
// mid-write. The kernel releases the lock when the process ends, however it ends.
//
// flock on the folder itself, so the folder gains no file of its own. flock, not fcntl: fcntl locks never
// conflict within one process, and all of a process's locks on a file go when any descriptor of it
// closes; flock locks taken through separate opens exclude each other even in one process. The web
// build takes none: the page lets one tab write at a time.
class FolderLock {
public:
    enum class State {
        // Not taken yet.
        None,
        Held,
        // Another game (or another directory object of this process) holds it.
        HeldElsewhere,
        // The folder cannot be opened, or its file system keeps no locks: nobody can tell.
        Unavailable,
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Never waits. Taking it again after Held keeps it.
    State Take(const std::filesystem::path& folder);
    State state() const { return state_; }

private:
    void Release();

    int fd_ = -1;
    State state_ = State::None;
};

}  // namespace engine
