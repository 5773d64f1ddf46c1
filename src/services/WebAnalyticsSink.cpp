/*
 * Hands each analytics event to the page's script, which forwards it to gtag or dataLayer and also
 * records it in a list on Module, trimmed from the front so the newest entries stay.
 */
#include "services/WebAnalyticsSink.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

namespace dice {
namespace {

// clang-format off
EM_JS(void, dicegame_analytics_event, (const char* name, const char* key, const char* value, int limit), {
    var params = {};
    if (key) params[UTF8ToString(key)] = UTF8ToString(value);
    var event = UTF8ToString(name);
    if (typeof window['gtag'] === 'function') {
        window['gtag']('event', event, params);
    } else {
        // Here the name and parameters share one flat object: event "win" with level "3" becomes
        // {event: "win", level: "3"}.
        var pushed = {'event': event};
        for (var k in params) pushed[k] = params[k];
        (window['dataLayer'] = window['dataLayer'] || []).push(pushed);
    }
    var list = Module['dicegameEvents'] = Module['dicegameEvents'] || [];
    list.push({'name': event, 'params': params});
    if (list.length > limit) list.splice(0, list.length - limit);
});
// clang-format on

}  // namespace

void WebAnalyticsSink::Send(const AnalyticsEvent& event) {
    // A null key means no parameter. The pointers borrow from the event, which is enough because
    // the script copies the text before returning.
    const char* key = event.parameter ? event.parameter->first.c_str() : nullptr;
    const char* value = event.parameter ? event.parameter->second.c_str() : nullptr;
    dicegame_analytics_event(event.name.c_str(), key, value, kPageEvents);
}

}  // namespace dice

#endif
