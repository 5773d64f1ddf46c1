#include "engine/platform/web/WebStorage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/storage/DataDirectory.h"

namespace engine {

DataDirectory* WebStorage::directory_ = nullptr;

void WebStorage::Attach(DataDirectory& directory) {
    directory_ = &directory;
    directory.SetWriteListener([] { EM_ASM(Module["dicegameStorageChanged"]()); });
    // The page may have found its storage unusable before main() ran.
    SetStoresFailing(EM_ASM_INT(return Module["dicegameStorageFailing"]() ? 1 : 0) != 0);
}

void WebStorage::SetStoresFailing(bool failing) {
    if (directory_ != nullptr) directory_->SetBackingStoreFailing(failing);
}

}  // namespace engine

// The page calls this when it is hidden or closed, so what the game changed since the last frame's end
// is in the folder before the browser storage is synced.
extern "C" EMSCRIPTEN_KEEPALIVE void dicegame_flush_storage() { engine::DataDirectory::FlushAll(); }

// The page calls this when its stores to the browser storage start failing (1) and work again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void dicegame_storage_failing(int failing) {
    engine::WebStorage::SetStoresFailing(failing != 0);
}

#endif
