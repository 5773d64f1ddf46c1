// A disk that takes its time, for a program started with LD_PRELOAD naming the library built from this
// file: every fsync first sleeps DICE_FSYNC_DELAY_MS milliseconds (10 when unset), as a busy phone's
// flash storage can. With DICE_FSYNC_GATE naming a file, an fsync on any thread but the main one waits
// instead, for as long as that file exists: a test holds the saves' writer still while the game plays on.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Fsync = int (*)(int);

bool OnMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }

void Delay() {
    if (const char* gate = std::getenv("DICE_FSYNC_GATE")) {
        if (OnMainThread()) return;
        while (::access(gate, F_OK) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    const char* delay = std::getenv("DICE_FSYNC_DELAY_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay ? std::atoi(delay) : 10));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    Delay();
    return real(fd);
}
