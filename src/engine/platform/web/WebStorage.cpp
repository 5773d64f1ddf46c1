#include "engine/platform/web/WebStorage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/storage/DataDirectory.h"

namespace engine {

void WebStorage::Attach(DataDirectory& directory) {
    directory.SetWriteListener([] { EM_ASM(Module["dicegameStorageChanged"]()); });
}

}  // namespace engine

// The page calls this when it is hidden or closed, so what the game changed since the last frame's end
// is in the folder before the browser storage is synced.
extern "C" EMSCRIPTEN_KEEPALIVE void dicegame_flush_storage() { engine::DataDirectory::FlushAll(); }

#endif
