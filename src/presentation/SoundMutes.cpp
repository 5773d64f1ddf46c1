/*
 * Turns the two stored mute flags into volumes. Effects are muted through their catalogue entries,
 * which are read whenever an effect is played; music that is already playing is changed on its
 * audio source. In each path the flag is stored first, because the volume is then computed from
 * the stored flag.
 */
#include "presentation/SoundMutes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "persistence/PlayerInfo.h"
#include "presentation/GameAssets.h"
#include "presentation/UIController.h"

namespace dice {

namespace {

float EffectsVolume() { return PlayerInfo::GetMuteSFX() != 0 ? 0 : SoundMutes::kEffectsVolume; }
float MusicVolume() { return PlayerInfo::GetMuteMusic() != 0 ? 0 : SoundMutes::kMusicVolume; }

}  // namespace

void SoundMutes::RestoreVolumes() {
    PlayerInfo::SetMuteSFX(PlayerInfo::CheckMuteSFX() ? PlayerInfo::GetMuteSFX() : 0);
    SetEffectVolumes(EffectsVolume());
    PlayerInfo::SetMuteMusic(PlayerInfo::CheckMuteMusic() ? PlayerInfo::GetMuteMusic() : 0);
    SetMusicEntryVolume(MusicVolume());
}

void SoundMutes::TriggerMuteSFX() {
    // Any nonzero flag counts as muted, so a stored 2 becomes 0 and the effects return to 0.5.
    PlayerInfo::SetMuteSFX(PlayerInfo::GetMuteSFX() != 0 ? 0 : 1);
    SetEffectVolumes(EffectsVolume());
    if (UIController::instance) UIController::instance->UpdateSFXBtn();
}

// The catalogue's music entry keeps its start-up volume: only the playing source changes.
void SoundMutes::TriggerMuteMusic() {
    PlayerInfo::SetMuteMusic(PlayerInfo::GetMuteMusic() != 0 ? 0 : 1);
    // Finds the loop by the name PlayLoop gave its object. With no such object the flag still
    // flips and the button still updates.
    engine::GameObject* music = engine::Scene::Current()->Find(MemberName(Sound::Music));
    if (auto* source = music ? music->GetComponent<engine::AudioSource>() : nullptr) {
        source->setVolume(MusicVolume());
    }
    if (UIController::instance) UIController::instance->UpdateMusicBtn();
}

void SoundMutes::SetEffectVolumes(float volume) {
    for (SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        if (entry.sound != Sound::Music) entry.volume = volume;
    }
}

void SoundMutes::SetMusicEntryVolume(float volume) {
    for (SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        if (entry.sound == Sound::Music) entry.volume = volume;
    }
}

}  // namespace dice
