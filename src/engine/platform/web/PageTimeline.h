#pragma once

namespace engine {

// Named moments on the page's performance timeline, so the browser test can tell where the time before
// the first frame goes. Outside the browser there is no timeline and a mark is nothing.
class PageTimeline {
public:
    static void Mark(const char* name);
};

}  // namespace engine
