#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dice {

// The "presentation" section of the state dump:
//   volumes           "effects": each effect's catalogue volume by sound name; "music": the "Music"
//                     object's source volume (null without one) and "musicPlaying"
//   muteSFX, muteMusic, pieceAboveFinger   the stored flags
//   diceTheme, background                  the current choices by member name
//   settingsOpen, themeOpen                whether each panel shows
//   tab               "dice" or "background": the theme panel's open tab
//   selectedDiceFrame, selectedBackgroundFrame   the index of the entry with the selected frame, or null
// Null when the scene has no settings controller.
nlohmann::ordered_json DumpPresentation();

}  // namespace dice
