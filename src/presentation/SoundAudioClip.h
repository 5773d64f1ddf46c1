#pragma once

#include <algorithm>
#include <vector>

#include "presentation/Sound.h"

namespace engine {
struct AudioClip;
}

namespace dice {

// The catalogue's entry for one sound. The volume is rebuilt from the mute flags at every start-up.
struct SoundAudioClip {
    Sound sound = Sound::Merge;
    const engine::AudioClip* audioClip = nullptr;
    float volume = 0;
};

inline bool HasEntryFor(const std::vector<SoundAudioClip>& entries, Sound sound) {
    return std::any_of(entries.begin(), entries.end(), [sound](const auto& e) { return e.sound == sound; });
}

}  // namespace dice
