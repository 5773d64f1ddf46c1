#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class HeadlessRunner;
class Scene;
class StateDump;
}  // namespace engine

namespace dice {

// What the game adds to the headless runner: the input's script steps and the dump section "game":
//   tiles           by tile name: level, occupied, children, finalTile (a tile name or null), merging
//   holder          the dice of the piece in child order: level and localPosition [x, y, z]
//   score, lerpScore, scoreMark, scoreMarkCount, lastMarkGoal, boardMerging
//   flags           the game flags and IsInputEnabled
//   texts, buttons  every text label's text and every button's interactable flag, by object name (the
//                   first object of a name, in creation order, speaks for it)
//   preferences     every preference key with its value, in the store's order
// Parts that do not exist (no board yet, no store bound) are left out or empty.
void RegisterGameRunner(engine::HeadlessRunner& runner);

// The game's dump sections alone ("praise" and "game"), for a dump without the runner (the web page).
void RegisterGameDump(engine::StateDump& dump);

// The "game" section for a scene.
nlohmann::ordered_json DumpGameState(const engine::Scene& scene);

}  // namespace dice
