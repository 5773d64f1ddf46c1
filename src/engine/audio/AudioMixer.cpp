/*
 * Voices sit in a fixed table where id 0 marks a free entry. The game thread fills, changes and
 * clears entries by id, while Mix walks the table, adds each running voice into the output buffer
 * and frees those that ended. The public methods that touch the table take mutex_, which is not
 * recursive; Find and MixVoice take no lock and rely on the caller holding it. Samples of a clip
 * still being made are left alone until Publish releases its voices.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WebAudioOutput.h"
#include "engine/log/Log.h"

namespace engine {

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::~AudioMixer() { CloseDevice(); }

AudioMixer::VoiceId AudioMixer::Play(const AudioClip* clip, float volume, bool loop) {
    // A rate of zero or less would leave a voice standing still or moving backwards, so it would
    // never end.
    if (!clip || clip->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    // The ready flag is read under the lock because Publish sets it under the same one. An empty
    // clip that is not ready is accepted, as its samples are still to come.
    if (clip->ready && clip->samples.empty()) return 0;
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; });
    if (free == voices_.end()) return 0;
    *free = {clip, nextId_++, volume, loop, 0, !clip->ready};
    // When the 32-bit counter wraps it skips 0, which would mark the new voice as free.
    if (nextId_ == 0) nextId_ = 1;
    return free->id;
}

void AudioMixer::Publish(AudioClip& clip) {
    std::lock_guard lock(mutex_);
    clip.ready = true;
    for (Voice& voice : voices_) {
        if (voice.id == 0 || voice.clip != &clip) continue;
        // The emptied entry is free at once, so MixVoice never meets a clip of length 0, for which
        // the fmod of a looping voice has no result.
        if (clip.samples.empty()) voice = {};
        voice.waiting = false;
    }
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) *v = {};
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.fill({});
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->volume = volume;
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->loop = loop;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return Find(voice) != nullptr;
}

int AudioMixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void AudioMixer::SetFormat(int sampleRate, int channels) {
    std::lock_guard lock(mutex_);
    // Both values are used as divisors, the rate in MixVoice and the channel count in Callback, so
    // neither may be 0.
    sampleRate_ = std::max(1, sampleRate);
    channels_ = std::max(1, channels);
}

void AudioMixer::Mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    std::fill_n(out, static_cast<size_t>(frames) * static_cast<size_t>(channels_), 0.0f);
    for (Voice& voice : voices_) {
        if (voice.id != 0 && !voice.waiting && !MixVoice(voice, out, frames)) voice = {};
    }
    // Clamping waits until all voices are summed: 0.8 and 0.7 add up to 1.5 and leave as 1, while
    // 0.8 and -0.7 leave as 0.1.
    std::for_each(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels_),
                  [](float& s) { s = std::clamp(s, -1.0f, 1.0f); });
}

bool AudioMixer::MixVoice(Voice& voice, float* out, int frames) const {
    const std::vector<float>& samples = voice.clip->samples;
    const double length = static_cast<double>(samples.size());
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz output advances by 0.5, so each
    // sample spans two frames.
    const double advance = static_cast<double>(voice.clip->sampleRate) / sampleRate_;
    for (int frame = 0; frame < frames; ++frame) {
        if (voice.position >= length) {
            if (!voice.loop) return false;
            // The overshoot is kept so the loop stays in step: with 100 samples, position 100.5
            // continues at 0.5.
            voice.position = std::fmod(voice.position, length);
        }
        // Linear interpolation between neighbouring samples; at equal rates the position is whole and
        // the sample passes unchanged.
        const size_t index = static_cast<size_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // The last sample blends into the first when looping, which hides the seam; otherwise it
        // blends with itself and holds its value.
        const size_t nextIndex = index + 1 < samples.size() ? index + 1 : (voice.loop ? 0 : index);
        const float value = samples[index] + (samples[nextIndex] - samples[index]) * fraction;
        float* outFrame = out + static_cast<size_t>(frame) * static_cast<size_t>(channels_);
        for (int c = 0; c < channels_; ++c) outFrame[c] += value * voice.volume;
        voice.position += advance;
    }
    // A voice that ends exactly with this buffer is freed now instead of counting as playing until
    // the next one.
    return voice.loop || voice.position < length;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    return const_cast<AudioMixer*>(this)->Find(voice);
}

void AudioMixer::Callback(void* mixer, Uint8* stream, int bytes) {
    auto& self = *static_cast<AudioMixer*>(mixer);
    const int frames = bytes / static_cast<int>(sizeof(float)) / self.channels_;
    self.Mix(reinterpret_cast<float*>(stream), frames);
}

bool AudioMixer::OpenDevice() {
    if (device_ != 0) return true;
#ifdef __EMSCRIPTEN__
    const int rate = WebAudioOutput::Open(*this, kDefaultChannels);
    if (rate <= 0) {
        // WarnOnce takes its text from SDL's error string, so the reason is put there.
        SDL_SetError("the browser has no Web Audio");
        WarnOnce();
        return false;
    }
    SetFormat(rate, kDefaultChannels);
    device_ = 1;
    return true;
#else
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnOnce();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kDefaultSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kDefaultChannels;
    wanted.samples = 1024;
    wanted.callback = &AudioMixer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Only the rate may differ from the request; SDL converts any other difference, so the
    // callback still gets float samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        WarnOnce();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SetFormat(obtained.freq, obtained.channels);
    // SDL opens devices paused, so the format is in place before the first callback.
    SDL_PauseAudioDevice(device_, 0);
    return true;
#endif
}

bool AudioMixer::Resume() {
    if (!OpenDevice()) return false;
#ifdef __EMSCRIPTEN__
    WebAudioOutput::Resume();
#else
    SDL_PauseAudioDevice(device_, 0);
#endif
    return true;
}

void AudioMixer::WarnOnce() {
    if (warned_) return;
    warned_ = true;
    Log::Warning(std::string("No audio: ") + SDL_GetError());
}

void AudioMixer::CloseDevice() {
    if (device_ == 0) return;
#ifdef __EMSCRIPTEN__
    WebAudioOutput::Close();
#else
    // Closing waits for a running callback, which needs mutex_ in Mix, so this must not be called
    // with that mutex held.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
#endif
    device_ = 0;
}

}  // namespace engine
