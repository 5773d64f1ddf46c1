#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace engine {

struct AudioClip;

// The one mixer: sums the playing voices into the buffer the SDL audio callback asks for. The game
// thread starts, stops and re-levels voices while the callback mixes; a mutex held for one buffer keeps
// them apart, and the fixed voice table means the callback never allocates. Without a device (headless,
// tests) nothing is opened and Mix can be called directly. A voice may be started on a clip whose samples
// are still being made: it counts as playing and waits, silent and at its start, until Publish.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr int kDefaultChannels = 2;

    // Names one started voice; 0 names none. Ids are never reused, so a stale id stops nothing.
    using VoiceId = uint32_t;

    static AudioMixer& Get();

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // 0 when the clip is null, ready but empty, or every voice is busy.
    VoiceId Play(const AudioClip* clip, float volume, bool loop);
    // Marks the clip ready, its samples complete, and starts the voices waiting for it from its first
    // sample (they end at once when it came out empty). Under the lock, so the callback sees the
    // samples whole.
    void Publish(AudioClip& clip);
    void Stop(VoiceId voice);
    void StopAll();
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    bool IsPlaying(VoiceId voice) const;
    int playingCount() const;

    // Overwrites frames * channels() interleaved samples, clamped to [-1, 1].
    void Mix(float* out, int frames);
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // The output format Mix writes; the device sets it when it opens.
    void SetFormat(int sampleRate, int channels);

    // Opens and starts the default output device (in the browser, the page's Web Audio context, through
    // WebAudioOutput). A failure logs one warning; the game stays silent.
    bool OpenDevice();
    // Browsers allow sound only after a user gesture: opens the device if it is not open yet, and
    // unpauses it.
    bool Resume();
    void CloseDevice();
    bool deviceOpen() const { return device_ != 0; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        VoiceId id = 0;
        float volume = 1;
        bool loop = false;
        // In clip samples; fractional when the clip's rate differs from the output's.
        double position = 0;
        // Started before its clip was ready: mixes nothing until Publish.
        bool waiting = false;
    };

    static void Callback(void* mixer, Uint8* stream, int bytes);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // False when the voice reached the end of a clip it does not loop.
    bool MixVoice(Voice& voice, float* out, int frames) const;
    // A machine without sound is normal (servers, CI): say so once, not at every retry.
    void WarnOnce();

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    VoiceId nextId_ = 1;
    int sampleRate_ = kDefaultSampleRate;
    int channels_ = kDefaultChannels;
    SDL_AudioDeviceID device_ = 0;
    bool warned_ = false;
};

}  // namespace engine
