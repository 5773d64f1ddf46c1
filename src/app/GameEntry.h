#pragma once

#include <functional>

#include "engine/core/Scene.h"

namespace engine {
class HeadlessRunner;
class StateDump;
}  // namespace engine

namespace dice {

// What the app runs: the scene builder, and what the game adds to the headless runner (its own steps
// and dump sections). main() picks the one entry.
struct GameEntry {
    engine::Scene::Builder buildScene;
    // May be empty.
    std::function<void(engine::HeadlessRunner&)> extendRunner;
    // The game's sections of the state dump, for the web page's test hook. May be empty.
    std::function<void(engine::StateDump&)> extendDump;
    // Plays that many whole games headless and returns the exit code; may be empty.
    std::function<int(engine::HeadlessRunner&, int games)> runBot;
};

}  // namespace dice
