/*
 * Keeps a folder locked through an open descriptor: Take opens the folder and asks for the lock
 * without waiting, and the descriptor stays open as long as the lock is held, because closing it
 * gives the lock up.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::~FolderLock() { Release(); }

FolderLock::State FolderLock::Take(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    state_ = State::Held;
#else
    if (state_ == State::Held) return state_;
    Release();
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        state_ = State::Unavailable;
        return state_;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return state_;
    }
    // Decided before Release, whose close may change errno.
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    Release();
#endif
    return state_;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
