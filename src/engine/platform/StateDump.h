#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// The state of a running scene as JSON: the frame and the clocks, every named object's active flags, and
// the sections the game adds. The headless runner writes it as its dump; the web page hands the same
// JSON to browser tests.
class StateDump {
public:
    using Section = std::function<nlohmann::ordered_json()>;

    explicit StateDump(const Scene& scene) : scene_(scene) {}

    // Added after the base state, in registration order; the same key replaces.
    void AddSection(std::string key, Section section);
    nlohmann::ordered_json Build() const;
    const Scene& scene() const { return scene_; }

private:
    nlohmann::ordered_json ObjectStates() const;

    const Scene& scene_;
    std::vector<std::pair<std::string, Section>> sections_;
};

}  // namespace engine
