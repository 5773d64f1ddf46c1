#pragma once

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

struct AudioClip;

// Plays clips through the mixer: one clip of its own (Play, optionally looping) and any number of
// overlapping one-shots. Volume and mute reach the voices already playing at once; a muted source keeps
// playing silently. Disabling or destroying the component stops its voices.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A scene torn down as a whole skips OnDisable; the mixer must still let go of the clips.
    ~AudioSource() override;

    const AudioClip* clip() const { return clip_; }
    void setClip(const AudioClip* clip) { clip_ = clip; }
    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // Restarts the source's own clip from the beginning; one-shots go on. Does nothing while the
    // component is disabled or its object inactive.
    void Play();
    // Stops the own clip and every one-shot.
    void Stop();
    // The clip once at volume * volumeScale, mixed over whatever already plays.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
    // Whether any of its voices (own clip or one-shot) is still sounding.
    bool isPlaying() const;

protected:
    void OnDisable() override;

private:
    struct PlayingVoice {
        AudioMixer::VoiceId id = 0;
        float scale = 1;
    };

    bool CanPlay() const;
    float EffectiveVolume(float scale) const;
    void StartVoice(const AudioClip* clip, float scale, bool loop, bool own);
    void ApplyVolume() const;
    void ForgetFinished();

    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    AudioMixer::VoiceId own_ = 0;
    std::vector<PlayingVoice> voices_;
};

}  // namespace engine
