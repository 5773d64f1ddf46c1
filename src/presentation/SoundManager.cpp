#include "presentation/SoundManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundSynth.h"

namespace dice {

namespace {

const SoundAudioClip* EntryFor(Sound sound) {
    for (const SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        if (entry.sound == sound) return &entry;
    }
    engine::Log::Error("Sound " + std::string(MemberName(sound)) + " not found");
    return nullptr;
}

}  // namespace

void SoundManager::PlaySound(Sound sound) {
    // The shared source went with the previous scene after a reload.
    if (!oneShotGameObject || !oneShotAudioSource) {
        oneShotGameObject = engine::Scene::Current()->CreateObject("Sound");
        oneShotAudioSource = oneShotGameObject->AddComponent<engine::AudioSource>();
    }
    const engine::AudioClip* clip = getAudioClip(sound);
    // An effect belongs to the moment of its touch: one played before its turn to be made is made now,
    // since a short effect costs a fraction of a frame, and a late one would sound out of step.
    SoundSynth::Current().Finish(clip);
    const float volume = getVolume(sound);
    oneShotAudioSource->PlayOneShot(clip, volume);
}

void SoundManager::PlayLoop(Sound sound) {
    engine::GameObject* object = engine::Scene::Current()->CreateObject("Sound");
    object->setName(std::string(MemberName(sound)));
    auto* source = object->AddComponent<engine::AudioSource>();
    source->setLoop(true);
    // A loop may wait for its clip (the music starts with the scene, before its making had a frame):
    // its voice plays from the clip's first sample once it is made.
    source->setClip(getAudioClip(sound));
    source->setVolume(getVolume(sound));
    source->Play();
}

const engine::AudioClip* SoundManager::getAudioClip(Sound sound) {
    const SoundAudioClip* entry = EntryFor(sound);
    return entry ? entry->audioClip : nullptr;
}

float SoundManager::getVolume(Sound sound) {
    const SoundAudioClip* entry = EntryFor(sound);
    return entry ? entry->volume : 0.0f;
}

}  // namespace dice
