#include "engine/platform/web/PageTouches.h"

#include <deque>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {
namespace {

Uint32 eventType = 0;
// One list per queued event, oldest first: SDL's queue keeps the events in order, so the front list
// belongs to the next event taken.
std::deque<std::vector<SDL_FingerID>> pending;

#ifdef __EMSCRIPTEN__
EM_BOOL OnPageTouch(int type, const EmscriptenTouchEvent* event, void*) {
    std::vector<SDL_FingerID> down;
    for (int i = 0; i < event->numTouches; ++i) {
        // The changed touches of an end or cancel are the ones that lifted; every other listed touch
        // is still on the screen.
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART || !touch.isChanged) down.push_back(touch.identifier);
    }
    pending.push_back(std::move(down));
    SDL_Event queued{};
    queued.type = eventType;
    if (SDL_PushEvent(&queued) != 1) pending.pop_back();
    // The page's own handling, SDL's on the canvas included, goes on as before.
    return EM_FALSE;
}
#endif

}  // namespace

void PageTouches::Watch() {
#ifdef __EMSCRIPTEN__
    if (eventType != 0) return;
    eventType = SDL_RegisterEvents(1);
    if (eventType == static_cast<Uint32>(-1)) {
        eventType = 0;
        return;
    }
    // Bubbling, not capturing: the canvas's own handler has queued its touch events by the time the
    // document hears the same touch.
    emscripten_set_touchstart_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnPageTouch);
    emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnPageTouch);
    emscripten_set_touchcancel_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnPageTouch);
#endif
}

bool PageTouches::Is(const SDL_Event& event) { return eventType != 0 && event.type == eventType; }

std::vector<SDL_FingerID> PageTouches::Take() {
    if (pending.empty()) return {};
    std::vector<SDL_FingerID> down = std::move(pending.front());
    pending.pop_front();
    return down;
}

}  // namespace engine
