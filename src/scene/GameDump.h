#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Scene;
class StateDump;
}  // namespace engine

namespace dice {

// The game's sections of the state dump. "praise": the praise label's text, its points line and whether it
// shows. "game":
//   tiles           by tile name: level, occupied, children, finalTile (a tile name or null), merging
//   holder          the dice of the piece in child order: level and localPosition [x, y, z]
//   score, lerpScore, scoreMark, scoreMarkCount, lastMarkGoal, boardMerging
//   flags           the game flags and IsInputEnabled
//   inputHolds      the flows holding the input, by name ("BombPhase", "Settings", ...); empty when enabled
//   texts, buttons  every text label's text and every button's interactable flag, by object name (the
//                   first object of a name, in creation order, speaks for it)
//   preferences     every preference key with its value, in the store's order
//   storage         storesFailing: progress is not reaching lasting storage; noticeShown: the player is
//                   told so ("storageNoticeUI")
// Parts that do not exist (no board yet, no store bound) are left out or empty.
//
// "presentation": the sound, theme and settings state (PresentationDump.h).
// "rewards": the goal panel, the advertisements, the time scale and the analytics events (RewardDump.h).
//
// Adds the four sections; the headless runner's game steps add them too (RegisterGameRunner).
void RegisterGameDump(engine::StateDump& dump);

// The "praise" section; null when the scene has no praise label.
nlohmann::ordered_json DumpPraise();

// The "game" section for a scene.
nlohmann::ordered_json DumpGameState(const engine::Scene& scene);

}  // namespace dice
