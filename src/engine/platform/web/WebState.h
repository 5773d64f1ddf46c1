#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace engine {

class Scene;

// What the page's window.dicegame offers the browser test: state(), the same JSON as the headless
// runner's dump, and screenPoint(name), where a named scene object is on the screen.
class WebState {
public:
    using Builder = std::function<nlohmann::ordered_json()>;

    // The scene and the dump builder must live as long as the page.
    static void Export(const Scene& scene, Builder dump);
};

}  // namespace engine
