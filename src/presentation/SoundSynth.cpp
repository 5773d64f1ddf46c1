#include "presentation/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace dice {

namespace {

using Samples = std::vector<float>;

constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Below this an exponential tail is inaudible and is cut.
constexpr double kSilence = 0.003;

size_t ToSamples(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Deterministic noise of our own, so the sounds never draw from the game's random sequence.
class Noise {
public:
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

// Linear attack, a level hold, then an exponential tail with time constant `decay`.
struct Envelope {
    double attack = 0.003;
    double hold = 0;
    double decay = 0.1;

    double Length() const { return attack + hold + decay * -std::log(kSilence); }
};

// Frequency ratio to the fundamental and level relative to it.
struct Partial {
    double ratio = 1;
    double level = 1;
};

// The samples of one tone from its onset. Upper partials die sooner, as on struck and plucked things.
Samples RenderTone(double hz, double amp, const Envelope& env, const std::vector<Partial>& partials) {
    Samples tone(ToSamples(env.Length()));
    const size_t attackEnd = std::min(tone.size(), std::max<size_t>(1, ToSamples(env.attack)));
    const size_t holdEnd = std::min(tone.size(), attackEnd + ToSamples(env.hold));
    float* data = tone.data();
    for (const Partial& p : partials) {
        // A rotating phasor instead of a sine call per sample.
        const double step = kTwoPi * hz * p.ratio / kRate;
        const double cosStep = std::cos(step);
        const double sinStep = std::sin(step);
        const double tailFactor = std::exp(-std::sqrt(p.ratio) / (env.decay * kRate));
        const double peak = amp * p.level;
        // Upper partials fall silent before the tone ends; their loops stop there.
        const double silent = peak * kSilence;
        double re = 1;
        double im = 0;
        double level = 0;
        for (size_t i = 0; i < tone.size(); ++i) {
            if (i < attackEnd) {
                level = peak * static_cast<double>(i) / static_cast<double>(attackEnd);
            } else if (i < holdEnd) {
                level = peak;
            } else if ((level *= tailFactor) < silent) {
                break;
            }
            data[i] += static_cast<float>(level * im);
            const double nextRe = re * cosStep - im * sinStep;
            im = re * sinStep + im * cosStep;
            re = nextRe;
        }
    }
    return tone;
}

// Adds a sound at `start` seconds. A wrapped sound continues at the beginning of the buffer, which makes
// a loop's tails ring into its start.
void MixAt(Samples& out, const Samples& sound, double start, bool wrap = false) {
    const size_t first = std::min(out.size(), ToSamples(start));
    const size_t direct = std::min(sound.size(), out.size() - first);
    float* target = out.data();
    const float* source = sound.data();
    for (size_t i = 0; i < direct; ++i) target[first + i] += source[i];
    if (!wrap) return;
    for (size_t i = direct; i < sound.size(); i += out.size()) {
        const size_t length = std::min(out.size(), sound.size() - i);
        for (size_t k = 0; k < length; ++k) target[k] += source[i + k];
    }
}

void AddTone(Samples& out, double start, double hz, double amp, const Envelope& env,
             const std::vector<Partial>& partials) {
    MixAt(out, RenderTone(hz, amp, env, partials), start);
}

// One instrument of the music: each pitch is rendered once and mixed in at every note that plays it.
class Instrument {
public:
    Instrument(double amp, Envelope env, std::vector<Partial> partials)
        : amp_(amp), env_(env), partials_(std::move(partials)) {}

    void Play(Samples& out, double start, int midiNote) {
        auto it = tones_.find(midiNote);
        if (it == tones_.end()) {
            it = tones_.emplace(midiNote, RenderTone(MidiToHz(midiNote), amp_, env_, partials_)).first;
        }
        MixAt(out, it->second, start, true);
    }

private:
    double amp_;
    Envelope env_;
    std::vector<Partial> partials_;
    std::map<int, Samples> tones_;
};

// A sine whose pitch glides exponentially from `fromHz` to `toHz` over the sound.
void AddSweep(Samples& out, double start, double length, double fromHz, double toHz, double amp,
              double decay) {
    const size_t first = ToSamples(start);
    const size_t count = std::min(ToSamples(length), out.size() - std::min(out.size(), first));
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        phase += kTwoPi * hz / kRate;
        const double attack = std::min(1.0, t / 0.003);
        out[first + i] += static_cast<float>(amp * attack * std::exp(-t / decay) * std::sin(phase));
    }
}

// Noise through a one-pole filter: `smoothing` near 1 is dark (rumble), near 0 bright; `highpass`
// subtracts the smoothed part instead, keeping only the hiss.
void AddNoise(Samples& out, double start, double length, double amp, double decay, double smoothing,
              bool highpass = false) {
    Noise noise;
    const size_t first = ToSamples(start);
    const size_t count = std::min(ToSamples(length), out.size() - std::min(out.size(), first));
    double low = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = noise.Next();
        low = smoothing * low + (1 - smoothing) * white;
        const double filtered = highpass ? white - low : low;
        out[first + i] += static_cast<float>(amp * std::exp(-t / decay) * filtered);
    }
}

// Raw loops here and in the mixing keep the start-up cheap in debug builds too.
void Normalise(Samples& out, float peak) {
    float* data = out.data();
    const size_t count = out.size();
    float loudest = 0;
    for (size_t i = 0; i < count; ++i) {
        const float magnitude = data[i] < 0 ? -data[i] : data[i];
        if (magnitude > loudest) loudest = magnitude;
    }
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (size_t i = 0; i < count; ++i) data[i] *= scale;
}

// A few milliseconds of fade at the end, so a cut tail never clicks.
void FadeOut(Samples& out, double seconds) {
    const size_t count = std::min(out.size(), ToSamples(seconds));
    for (size_t i = 0; i < count; ++i) {
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
    }
}

Samples Finish(Samples out, float peak) {
    Normalise(out, peak);
    FadeOut(out, 0.005);
    return out;
}

Samples MergeChime() {
    Samples out(ToSamples(0.7));
    const Envelope bell{0.002, 0, 0.16};
    const double notes[] = {MidiToHz(84), MidiToHz(88), MidiToHz(91)};  // C6 E6 G6, rising
    for (int i = 0; i < 3; ++i) {
        AddTone(out, 0.06 * i, notes[i], 0.35, bell, {{1, 1}, {2, 0.3}, {3.01, 0.12}});
    }
    return Finish(std::move(out), 0.8f);
}

Samples Pick() {
    Samples out(ToSamples(0.12));
    AddSweep(out, 0, 0.12, 520, 1040, 0.6, 0.035);
    AddSweep(out, 0, 0.12, 1040, 2080, 0.15, 0.02);
    return Finish(std::move(out), 0.6f);
}

Samples RotateClick() {
    Samples out(ToSamples(0.06));
    AddTone(out, 0, 2400, 0.5, {0.0005, 0, 0.006}, {{1, 1}});
    AddTone(out, 0, 1200, 0.4, {0.0005, 0, 0.012}, {{1, 1}});
    AddNoise(out, 0, 0.01, 0.3, 0.003, 0.2);
    return Finish(std::move(out), 0.55f);
}

Samples PlaceThud() {
    Samples out(ToSamples(0.25));
    AddSweep(out, 0, 0.25, 190, 70, 0.8, 0.07);
    AddNoise(out, 0, 0.08, 0.35, 0.02, 0.85);
    return Finish(std::move(out), 0.8f);
}

Samples ButtonTick() {
    Samples out(ToSamples(0.08));
    AddTone(out, 0, 1760, 0.45, {0.001, 0, 0.02}, {{1, 1}});
    AddTone(out, 0, 880, 0.35, {0.001, 0, 0.028}, {{1, 1}});
    return Finish(std::move(out), 0.55f);
}

// A hissing fuse with crackles, about as long as the bomb wobbles.
Samples BombFuse() {
    Samples out(ToSamples(0.7));
    AddNoise(out, 0, 0.7, 0.25, 100, 0.6, true);
    Noise crackle;
    double pop = 0;
    for (float& s : out) {
        if (crackle.Next() > 0.996f) pop = 0.9;
        pop *= 0.985;
        s += static_cast<float>(pop * crackle.Next());
    }
    const size_t fadeIn = ToSamples(0.02);
    for (size_t i = 0; i < fadeIn; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    Normalise(out, 0.6f);
    FadeOut(out, 0.08);
    return out;
}

Samples Explosion() {
    Samples out(ToSamples(1.1));
    AddNoise(out, 0, 0.05, 0.6, 0.01, 0.1);
    AddNoise(out, 0, 1.1, 1.0, 0.3, 0.93);
    AddSweep(out, 0, 1.1, 75, 30, 0.9, 0.25);
    Normalise(out, 0.9f);
    FadeOut(out, 0.1);
    return out;
}

// Four bars at 100 beats a minute over C, Am, F and G: a soft pad, a plucked bass and a marimba-like
// melody. Every voice wraps, so the end flows into the beginning.
Samples MusicLoop() {
    constexpr double kBeat = 0.6;
    constexpr int kBeats = 16;
    Samples out(ToSamples(kBeat * kBeats));
    struct Chord {
        int bass;
        int tones[3];
    };
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    Instrument pad(0.07, {0.35, 4 * kBeat - 0.35, 0.25}, {{1, 1}, {2, 0.25}});
    Instrument bass(0.22, {0.005, 0, 0.35}, {{1, 1}, {2, 0.4}});
    for (int c = 0; c < 4; ++c) {
        const double barStart = 4 * kBeat * c;
        for (int tone : chords[c].tones) pad.Play(out, barStart, tone);
        for (int beat : {0, 2}) bass.Play(out, barStart + beat * kBeat, chords[c].bass);
    }
    struct Note {
        double beat;
        int midi;
    };
    const Note melody[] = {{0, 76},    {1, 79},  {1.5, 81}, {2, 79},  {3, 76},  {4, 72},
                           {5, 76},    {6, 81},  {7, 79},   {8, 81},  {9, 84},  {10, 81},
                           {10.5, 79}, {11, 77}, {12, 74},  {13, 79}, {14, 71}, {15, 74}};
    Instrument mallet(0.18, {0.004, 0, 0.3}, {{1, 1}, {4, 0.25}});
    for (const Note& note : melody) mallet.Play(out, note.beat * kBeat, note.midi);
    Normalise(out, 0.7f);
    return out;
}

using ClipBank = std::map<std::string, engine::AudioClip, std::less<>>;

ClipBank Synthesise() {
    const std::pair<const char*, std::function<Samples()>> recipes[] = {
        {"merge_chime", MergeChime},   {"pick", Pick},
        {"rotate_click", RotateClick}, {"place_thud", PlaceThud},
        {"button_tick", ButtonTick},   {"bomb_fuse", BombFuse},
        {"explosion", Explosion},      {"music_loop", MusicLoop},
    };
    ClipBank bank;
    for (const auto& [name, make] : recipes) {
        bank[name] = engine::AudioClip{name, SoundSynth::kSampleRate, make()};
    }
    return bank;
}

}  // namespace

const engine::AudioClip* SoundSynth::Clip(std::string_view name) {
    static const ClipBank bank = Synthesise();
    auto it = bank.find(name);
    return it == bank.end() ? nullptr : &it->second;
}

}  // namespace dice
