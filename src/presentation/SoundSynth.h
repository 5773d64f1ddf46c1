#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace dice {

// The game's sounds, computed by our own code: every clip is synthesised once, on the first request,
// and lives for the rest of the process, so sources can always rely on the clips they were given.
//   merge_chime, pick, rotate_click, place_thud, button_tick, bomb_fuse, explosion: short effects;
//   music_loop: a gentle phrase that loops without a seam.
class SoundSynth {
public:
    // Low enough to keep start-up cheap; the mixer resamples to the device's rate.
    static constexpr int kSampleRate = 22050;

    // Null for a name that is not one of the clips above.
    static const engine::AudioClip* Clip(std::string_view name);
};

}  // namespace dice
