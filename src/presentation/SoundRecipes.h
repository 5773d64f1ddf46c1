#pragma once

#include <span>
#include <vector>

namespace dice {

class SynthJob;

// How the game's sounds are computed, by our own code. Each recipe plans its clip as a SynthJob that
// writes the samples into the buffer it is given (which must outlive the job):
//   merge_chime, pick, rotate_click, place_thud, button_tick, bomb_fuse, explosion: short effects;
//   music_loop: a gentle phrase that loops without a seam.
class SoundRecipes {
public:
    // Low enough to keep the making cheap; the mixer resamples to the device's rate.
    static constexpr int kSampleRate = 22050;

    struct Recipe {
        const char* name;
        void (*plan)(SynthJob& job, std::vector<float>& out);
    };

    // In the order the clips are best made: the effects a first touch may play, then the music.
    static std::span<const Recipe> All();
};

}  // namespace dice
