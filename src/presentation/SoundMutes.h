#pragma once

namespace dice {

// Muting works by volume, never by stopping anything: the catalogue's effect entries play at 0.5 or 0,
// the "Music" object's source at 0.2 or 0. The flags persist as "MuteSFX" and "MuteMusic".
class SoundMutes {
public:
    static constexpr float kEffectsVolume = 0.5f;
    static constexpr float kMusicVolume = 0.2f;

    // The start-up's part: both keys are created with 0 on a first launch, then every catalogue entry's
    // volume is rebuilt from them (before the music starts, so it starts at its own volume).
    static void RestoreVolumes();

    // Each flips its flag and refreshes its button's image. The change reaches the next effect played;
    // the music keeps playing, silently while muted.
    static void TriggerMuteSFX();
    static void TriggerMuteMusic();

private:
    static void SetEffectVolumes(float volume);
    static void SetMusicEntryVolume(float volume);
};

}  // namespace dice
