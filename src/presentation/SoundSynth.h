#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace dice {

// The game's clips (named in SoundRecipes), each made once and kept for the rest of the process, so
// sources can always rely on the clips they were given. Nothing is synthesised while the scene loads:
// the first request only names the clips, and the making runs in the spare time after frames
// (IdleWork), a slice a frame, from the first whole frame on; no one can hear a sound before that.
class SoundSynth {
public:
    // About this much making per frame: the music loop alone takes several times as long.
    static constexpr double kSliceSeconds = 0.002;

    // The clip, made or still being made (see AudioClip::ready); null for a name that is not one of
    // the game's clips.
    static const engine::AudioClip* Clip(std::string_view name);
    // Makes the rest of the clip now, for a sound that must sound at once; nothing for a clip that is
    // ready or not one of ours.
    static void Finish(const engine::AudioClip* clip);
    // One slice of the making: blocks of the clips in turn until kSliceSeconds have passed (at least
    // one block). False once every clip is ready.
    static bool Step();
};

}  // namespace dice
