/*
 * Calls the browser's performance.mark with the name behind a "dicegame:" prefix; without
 * Emscripten, Mark has an empty body.
 */
#include "engine/platform/web/PageTimeline.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

namespace {

EM_JS(void, dicegame_mark, (const char* name), { performance.mark("dicegame:" + UTF8ToString(name)); });

}  // namespace

void engine::PageTimeline::Mark(const char* name) { dicegame_mark(name); }

#else

void engine::PageTimeline::Mark(const char*) {}

#endif
