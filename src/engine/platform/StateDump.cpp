/*
 * Builds a JSON snapshot afresh at each call, from the clocks, the scene's objects and the
 * registered section callbacks. The ordered JSON type keeps keys in the order they were first
 * written, so dumps of the same state line up.
 */
#include "engine/platform/StateDump.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace engine {

using nlohmann::ordered_json;

void StateDump::AddSection(std::string key, Section section) {
    auto same =
        std::find_if(sections_.begin(), sections_.end(), [&](const auto& s) { return s.first == key; });
    if (same != sections_.end()) {
        // Replaced in place, so the section keeps its original position in the dump.
        same->second = std::move(section);
    } else {
        sections_.emplace_back(std::move(key), std::move(section));
    }
}

ordered_json StateDump::Build() const {
    ordered_json dump;
    dump["frame"] = Time::frameCount();
    dump["time"] = Time::time();
    dump["realtime"] = Time::realtimeSinceStartup();
    dump["timeScale"] = Time::timeScale();
    dump["objects"] = ObjectStates();
    // Sections are called now, not when added, so they must still be callable at each Build. A
    // section keyed like a base entry, such as "time", overwrites that entry's value.
    for (const auto& [key, section] : sections_) dump[key] = section();
    return dump;
}

ordered_json StateDump::ObjectStates() const {
    // Names are not unique; the first object of a name (in creation order) speaks for it, and the count
    // tells how many share it.
    ordered_json objects = ordered_json::object();
    for (const auto& object : scene_.objects()) {
        // Unnamed objects have no key to stand under, and those awaiting destruction are left out
        // of the count too.
        if (object->name().empty() || object->destroyPending()) continue;
        auto it = objects.find(object->name());
        if (it != objects.end()) {
            (*it)["count"] = (*it)["count"].get<int>() + 1;
            // The flags stay those of the first object; later ones of the name only raise the
            // count.
            continue;
        }
        objects[object->name()] = {{"activeSelf", object->activeSelf()},
                                   {"activeInHierarchy", object->activeInHierarchy()},
                                   {"count", 1}};
    }
    return objects;
}

}  // namespace engine
