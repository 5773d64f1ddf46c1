#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// SDL listens for touches on the canvas alone, and a browser may deliver the lift of a finger that
// began there to another element (for one, when several fingers lift at once and one of them began
// outside the canvas); that finger would stay down for good and every later touch would come second.
// The document hears every touch: after each touch start, end or cancel anywhere on the page, this
// queues the fingers still on the screen as an SDL event, in order with SDL's own touch events, for
// the platform to hand to its touch tracker. Outside a browser it does nothing.
class PageTouches {
public:
    // Starts listening; once is enough.
    static void Watch();
    // Whether the event is one of this watch's.
    static bool Is(const SDL_Event& event);
    // The fingers on the screen when that event was queued; call once for each such event, in order.
    static std::vector<SDL_FingerID> Take();
};

}  // namespace engine
