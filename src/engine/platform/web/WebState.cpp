#include "engine/platform/web/WebState.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/ScreenPoint.h"

namespace engine {
namespace {

struct Exported {
    const Scene* scene = nullptr;
    WebState::Builder dump;
    // The text handed to the page stays valid until the next call.
    std::string text;
};

Exported& exported() {
    static Exported instance;
    return instance;
}

const char* Hand(const nlohmann::ordered_json& value) {
    exported().text = value.dump();
    return exported().text.c_str();
}

}  // namespace

void WebState::Export(const Scene& scene, Builder dump) {
    exported().scene = &scene;
    exported().dump = std::move(dump);
}

}  // namespace engine

// Called by the page's glue; null when nothing is exported yet.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dicegame_state() {
    const engine::Exported& state = engine::exported();
    return state.dump ? engine::Hand(state.dump()) : nullptr;
}

// [x, y] in canvas pixels from the bottom left, or null when no active object has that name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dicegame_screen_point(const char* name) {
    const engine::Scene* scene = engine::exported().scene;
    const engine::GameObject* object = scene && name ? scene->Find(name) : nullptr;
    const std::optional<engine::Vector2> point = object ? engine::ScreenPointOf(*object) : std::nullopt;
    return engine::Hand(point ? nlohmann::ordered_json::array({point->x, point->y}) : nullptr);
}

#endif
