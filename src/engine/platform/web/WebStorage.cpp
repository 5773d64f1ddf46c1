#include "engine/platform/web/WebStorage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/storage/DataDirectory.h"

namespace engine {

void WebStorage::Attach(DataDirectory& directory) {
    directory.SetWriteListener([] { EM_ASM(Module["dicegameStorageChanged"]()); });
}

}  // namespace engine

#endif
