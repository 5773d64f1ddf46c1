/*
 * The source remembers the id and the scale of each voice it started in the shared mixer, and
 * sends later volume, mute and stop requests to those ids. Voices end inside the mixer without
 * notice, so finished ids stay listed until the next start removes them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    // One-shots are left alone, and an own_ of 0 matches no voice.
    AudioMixer::Get().SetLoop(own_, loop);
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    AudioMixer::Get().Stop(own_);
    // Cleared first because StartVoice leaves own_ as it is when the mixer refuses the clip.
    own_ = 0;
    StartVoice(clip_, 1, loop_, true);
}

void AudioSource::Stop() {
    for (const PlayingVoice& voice : voices_) AudioMixer::Get().Stop(voice.id);
    voices_.clear();
    own_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (CanPlay()) StartVoice(clip, std::max(0.0f, volumeScale), false, false);
}

bool AudioSource::isPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const PlayingVoice& v) { return AudioMixer::Get().IsPlaying(v.id); });
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::CanPlay() const { return enabled() && gameObject().activeInHierarchy(); }

float AudioSource::EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }

void AudioSource::StartVoice(const AudioClip* clip, float scale, bool loop, bool own) {
    ForgetFinished();
    AudioMixer::VoiceId id = AudioMixer::Get().Play(clip, EffectiveVolume(scale), loop);
    if (id == 0) return;
    // The scale is stored without volume or mute: 0.5 at volume 0.8 plays at 0.4, drops to 0 when
    // muted and returns to 0.4.
    voices_.push_back({id, scale});
    if (own) own_ = id;
}

void AudioSource::ApplyVolume() const {
    for (const PlayingVoice& voice : voices_)
        AudioMixer::Get().SetVolume(voice.id, EffectiveVolume(voice.scale));
}

void AudioSource::ForgetFinished() {
    std::erase_if(voices_, [](const PlayingVoice& v) { return !AudioMixer::Get().IsPlaying(v.id); });
}

}  // namespace engine
