#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "presentation/SoundRecipes.h"
#include "presentation/SynthJob.h"

namespace dice {

// The game's clips (named in SoundRecipes), each made once and kept by the scene through every reload,
// so sources can always rely on the clips they were given; a new scene (a new run of the game) makes
// its own. Nothing is synthesised while the scene loads: the first request only names the clips, and
// the making runs in the spare time after frames (IdleWork), a slice a frame, from the first whole frame
// on; no one can hear a sound before that.
class SoundSynth : public engine::Component {
public:
    // About this much making per frame: the music loop alone takes several times as long.
    static constexpr double kSliceSeconds = 0.002;

    // Every clip named, none made yet.
    SoundSynth();

    // The running scene's clips: on the first call in a scene, on an object of their own that survives
    // its reloads, and queued for making in the frames' spare time.
    static SoundSynth& Current();

    // The clip, made or still being made (see AudioClip::ready); null for a name that is not one of
    // the game's clips.
    const engine::AudioClip* Clip(std::string_view name) const;
    // Makes the rest of the clip now, for a sound that must sound at once; nothing for a clip that is
    // ready or not one of these.
    void Finish(const engine::AudioClip* clip);
    // One slice of the making: blocks of the clips in turn until kSliceSeconds have passed (at least
    // one block). False once every clip is ready.
    bool Step();

private:
    struct Making {
        engine::AudioClip clip;
        const SoundRecipes::Recipe* recipe = nullptr;
        // Planned at its first block, so naming the clips costs nothing.
        std::optional<SynthJob> job;
    };

    static void RunBlock(Making& making);
    bool AnyUnmade() const;

    // Built once and never resized: the clips' addresses are what the catalogue and the mixer hold.
    std::vector<Making> bank_;
    static inline engine::Ref<SoundSynth> current_;
};

}  // namespace dice
