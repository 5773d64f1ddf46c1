#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "presentation/Sound.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

namespace dice {

// Plays the game's sounds from the catalogue's sound table. Effects share one audio source, created on
// first use in each scene; every looping sound gets an object of its own, named after the sound, so the
// music mute can find "Music".
class SoundManager {
public:
    using Sound = dice::Sound;

    // Once, on the shared effect source, at the sound's catalogue volume.
    static void PlaySound(Sound sound);
    // On a new scene object named after the sound, looping, at the sound's catalogue volume.
    static void PlayLoop(Sound sound);

private:
    // Of the first catalogue entry for the sound; none (or 0) with the error "Sound <name> not found".
    static const engine::AudioClip* getAudioClip(Sound sound);
    static float getVolume(Sound sound);

    static inline engine::Ref<engine::GameObject> oneShotGameObject;
    static inline engine::Ref<engine::AudioSource> oneShotAudioSource;
};

}  // namespace dice
