#include "presentation/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <utility>

#include "presentation/SynthJob.h"

namespace dice {

namespace {

using Samples = std::vector<float>;
// A tone of its own, shared by the step that renders it and the steps that mix it in.
using Buffer = std::shared_ptr<Samples>;

constexpr double kRate = SoundRecipes::kSampleRate;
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

// Where a partial's loop stopped: its rotating phasor and its level.
struct Phasor {
    double re = 1;
    double im = 0;
    double level = 0;
};

void Allocate(SynthJob& job, Samples* out, double seconds) {
    job.Do([out, seconds] { out->assign(ToSamples(seconds), 0.0f); });
}

// The samples of one tone from its onset, a partial at a time. Upper partials die sooner, as on struck
// and plucked things.
void RenderTone(SynthJob& job, const Buffer& tone, double hz, double amp, const Envelope& env,
                const std::vector<Partial>& partials) {
    const size_t length = ToSamples(env.Length());
    job.Do([tone, length] { tone->assign(length, 0.0f); });
    const size_t attackEnd = std::min(length, std::max<size_t>(1, ToSamples(env.attack)));
    const size_t holdEnd = std::min(length, attackEnd + ToSamples(env.hold));
    for (const Partial& p : partials) {
        // A rotating phasor instead of a sine call per sample.
        const double step = kTwoPi * hz * p.ratio / kRate;
        const double cosStep = std::cos(step);
        const double sinStep = std::sin(step);
        const double tailFactor = std::exp(-std::sqrt(p.ratio) / (env.decay * kRate));
        const double peak = amp * p.level;
        // Upper partials fall silent before the tone ends; their loops stop there.
        const double silent = peak * kSilence;
        job.Repeat(length, [tone, attackEnd, holdEnd, cosStep, sinStep, tailFactor, peak, silent,
                            phasor = Phasor{}](size_t begin, size_t end) mutable {
            // Locals for the loop, so the compiler keeps them in registers.
            auto [re, im, level] = phasor;
            float* data = tone->data();
            for (size_t i = begin; i < end; ++i) {
                if (i < attackEnd) {
                    level = peak * static_cast<double>(i) / static_cast<double>(attackEnd);
                } else if (i < holdEnd) {
                    level = peak;
                } else if ((level *= tailFactor) < silent) {
                    return false;
                }
                data[i] += static_cast<float>(level * im);
                const double nextRe = re * cosStep - im * sinStep;
                im = re * sinStep + im * cosStep;
                re = nextRe;
            }
            phasor = {re, im, level};
            return true;
        });
    }
}

// Adds a sound at `start` seconds. A wrapped sound continues at the beginning of the buffer, which makes
// a loop's tails ring into its start.
void MixAt(SynthJob& job, Samples* out, const Buffer& sound, double start, bool wrap = false) {
    job.Then([out, sound, start, wrap] {
        const size_t first = std::min(out->size(), ToSamples(start));
        const size_t direct = std::min(sound->size(), out->size() - first);
        const size_t count = wrap && !out->empty() ? sound->size() : direct;
        return SynthJob::InBlocks(
            count, [out, sound, first, direct, wrapped = size_t{0}](size_t begin, size_t end) mutable {
                float* target = out->data();
                const float* source = sound->data();
                size_t i = begin;
                for (const size_t directEnd = std::min(end, direct); i < directEnd; ++i)
                    target[first + i] += source[i];
                for (; i < end; ++i) {
                    target[wrapped] += source[i];
                    if (++wrapped == out->size()) wrapped = 0;
                }
                return true;
            });
    });
}

void AddTone(SynthJob& job, Samples* out, double start, double hz, double amp, const Envelope& env,
             const std::vector<Partial>& partials) {
    const Buffer tone = std::make_shared<Samples>();
    RenderTone(job, tone, hz, amp, env, partials);
    MixAt(job, out, tone, start);
}

// One instrument of the music: each pitch is rendered once and mixed in at every note that plays it.
class Instrument {
public:
    Instrument(double amp, Envelope env, std::vector<Partial> partials)
        : amp_(amp), env_(env), partials_(std::move(partials)) {}

    void Play(SynthJob& job, Samples* out, double start, int midiNote) {
        auto it = tones_.find(midiNote);
        if (it == tones_.end()) {
            it = tones_.emplace(midiNote, std::make_shared<Samples>()).first;
            RenderTone(job, it->second, MidiToHz(midiNote), amp_, env_, partials_);
        }
        MixAt(job, out, it->second, start, true);
    }

private:
    double amp_;
    Envelope env_;
    std::vector<Partial> partials_;
    std::map<int, Buffer> tones_;
};

// The samples from `start` seconds for `length` seconds, however long the buffer is.
size_t CountFrom(const Samples& out, double start, double length) {
    return std::min(ToSamples(length), out.size() - std::min(out.size(), ToSamples(start)));
}

// A sine whose pitch glides exponentially from `fromHz` to `toHz` over the sound.
void AddSweep(SynthJob& job, Samples* out, double start, double length, double fromHz, double toHz,
              double amp, double decay) {
    job.Then([=] {
        const size_t first = ToSamples(start);
        return SynthJob::InBlocks(
            CountFrom(*out, start, length), [=, phase = 0.0](size_t begin, size_t end) mutable {
                for (size_t i = begin; i < end; ++i) {
                    const double t = static_cast<double>(i) / kRate;
                    const double hz = fromHz * std::pow(toHz / fromHz, t / length);
                    phase += kTwoPi * hz / kRate;
                    const double attack = std::min(1.0, t / 0.003);
                    (*out)[first + i] +=
                        static_cast<float>(amp * attack * std::exp(-t / decay) * std::sin(phase));
                }
                return true;
            });
    });
}

// Noise through a one-pole filter: `smoothing` near 1 is dark (rumble), near 0 bright; `highpass`
// subtracts the smoothed part instead, keeping only the hiss.
void AddNoise(SynthJob& job, Samples* out, double start, double length, double amp, double decay,
              double smoothing, bool highpass = false) {
    job.Then([=] {
        const size_t first = ToSamples(start);
        return SynthJob::InBlocks(CountFrom(*out, start, length), [=, noise = Noise{}, low = 0.0](
                                                                      size_t begin, size_t end) mutable {
            for (size_t i = begin; i < end; ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double white = noise.Next();
                low = smoothing * low + (1 - smoothing) * white;
                const double filtered = highpass ? white - low : low;
                (*out)[first + i] += static_cast<float>(amp * std::exp(-t / decay) * filtered);
            }
            return true;
        });
    });
}

// Raw loops here and in the mixing keep the making cheap in debug builds too.
void Normalise(SynthJob& job, Samples* out, float peak) {
    const auto loudest = std::make_shared<float>(0.0f);
    job.Then([out, loudest] {
        return SynthJob::InBlocks(out->size(), [out, loudest](size_t begin, size_t end) {
            const float* data = out->data();
            float largest = *loudest;
            for (size_t i = begin; i < end; ++i) {
                const float magnitude = data[i] < 0 ? -data[i] : data[i];
                if (magnitude > largest) largest = magnitude;
            }
            *loudest = largest;
            return true;
        });
    });
    job.Then([out, loudest, peak] {
        if (*loudest <= 0) return SynthJob::Loop{};
        const float scale = peak / *loudest;
        return SynthJob::InBlocks(out->size(), [out, scale](size_t begin, size_t end) {
            float* data = out->data();
            for (size_t i = begin; i < end; ++i) data[i] *= scale;
            return true;
        });
    });
}

// A few milliseconds of fade at the end, so a cut tail never clicks.
void FadeOut(SynthJob& job, Samples* out, double seconds) {
    job.Do([out, seconds] {
        const size_t count = std::min(out->size(), ToSamples(seconds));
        for (size_t i = 0; i < count; ++i) {
            (*out)[out->size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
        }
    });
}

void Finish(SynthJob& job, Samples* out, float peak) {
    Normalise(job, out, peak);
    FadeOut(job, out, 0.005);
}

void MergeChime(SynthJob& job, Samples& out) {
    Allocate(job, &out, 0.7);
    const Envelope bell{0.002, 0, 0.16};
    const double notes[] = {MidiToHz(84), MidiToHz(88), MidiToHz(91)};  // C6 E6 G6, rising
    for (int i = 0; i < 3; ++i) {
        AddTone(job, &out, 0.06 * i, notes[i], 0.35, bell, {{1, 1}, {2, 0.3}, {3.01, 0.12}});
    }
    Finish(job, &out, 0.8f);
}

void Pick(SynthJob& job, Samples& out) {
    Allocate(job, &out, 0.12);
    AddSweep(job, &out, 0, 0.12, 520, 1040, 0.6, 0.035);
    AddSweep(job, &out, 0, 0.12, 1040, 2080, 0.15, 0.02);
    Finish(job, &out, 0.6f);
}

void RotateClick(SynthJob& job, Samples& out) {
    Allocate(job, &out, 0.06);
    AddTone(job, &out, 0, 2400, 0.5, {0.0005, 0, 0.006}, {{1, 1}});
    AddTone(job, &out, 0, 1200, 0.4, {0.0005, 0, 0.012}, {{1, 1}});
    AddNoise(job, &out, 0, 0.01, 0.3, 0.003, 0.2);
    Finish(job, &out, 0.55f);
}

void PlaceThud(SynthJob& job, Samples& out) {
    Allocate(job, &out, 0.25);
    AddSweep(job, &out, 0, 0.25, 190, 70, 0.8, 0.07);
    AddNoise(job, &out, 0, 0.08, 0.35, 0.02, 0.85);
    Finish(job, &out, 0.8f);
}

void ButtonTick(SynthJob& job, Samples& out) {
    Allocate(job, &out, 0.08);
    AddTone(job, &out, 0, 1760, 0.45, {0.001, 0, 0.02}, {{1, 1}});
    AddTone(job, &out, 0, 880, 0.35, {0.001, 0, 0.028}, {{1, 1}});
    Finish(job, &out, 0.55f);
}

// A hissing fuse with crackles, about as long as the bomb wobbles.
void BombFuse(SynthJob& job, Samples& out) {
    Allocate(job, &out, 0.7);
    AddNoise(job, &out, 0, 0.7, 0.25, 100, 0.6, true);
    job.Then([out = &out] {
        return SynthJob::InBlocks(out->size(),
                                  [out, crackle = Noise{}, pop = 0.0](size_t begin, size_t end) mutable {
                                      for (size_t i = begin; i < end; ++i) {
                                          if (crackle.Next() > 0.996f) pop = 0.9;
                                          pop *= 0.985;
                                          (*out)[i] += static_cast<float>(pop * crackle.Next());
                                      }
                                      return true;
                                  });
    });
    job.Do([out = &out] {
        const size_t fadeIn = ToSamples(0.02);
        for (size_t i = 0; i < fadeIn; ++i) (*out)[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    });
    Normalise(job, &out, 0.6f);
    FadeOut(job, &out, 0.08);
}

void Explosion(SynthJob& job, Samples& out) {
    Allocate(job, &out, 1.1);
    AddNoise(job, &out, 0, 0.05, 0.6, 0.01, 0.1);
    AddNoise(job, &out, 0, 1.1, 1.0, 0.3, 0.93);
    AddSweep(job, &out, 0, 1.1, 75, 30, 0.9, 0.25);
    Normalise(job, &out, 0.9f);
    FadeOut(job, &out, 0.1);
}

// Four bars at 100 beats a minute over C, Am, F and G: a soft pad, a plucked bass and a marimba-like
// melody. Every voice wraps, so the end flows into the beginning.
void MusicLoop(SynthJob& job, Samples& out) {
    constexpr double kBeat = 0.6;
    constexpr int kBeats = 16;
    Allocate(job, &out, kBeat * kBeats);
    struct Chord {
        int bass;
        int tones[3];
    };
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    Instrument pad(0.07, {0.35, 4 * kBeat - 0.35, 0.25}, {{1, 1}, {2, 0.25}});
    Instrument bass(0.22, {0.005, 0, 0.35}, {{1, 1}, {2, 0.4}});
    for (int c = 0; c < 4; ++c) {
        const double barStart = 4 * kBeat * c;
        for (int tone : chords[c].tones) pad.Play(job, &out, barStart, tone);
        for (int beat : {0, 2}) bass.Play(job, &out, barStart + beat * kBeat, chords[c].bass);
    }
    struct Note {
        double beat;
        int midi;
    };
    const Note melody[] = {{0, 76},    {1, 79},  {1.5, 81}, {2, 79},  {3, 76},  {4, 72},
                           {5, 76},    {6, 81},  {7, 79},   {8, 81},  {9, 84},  {10, 81},
                           {10.5, 79}, {11, 77}, {12, 74},  {13, 79}, {14, 71}, {15, 74}};
    Instrument mallet(0.18, {0.004, 0, 0.3}, {{1, 1}, {4, 0.25}});
    for (const Note& note : melody) mallet.Play(job, &out, note.beat * kBeat, note.midi);
    Normalise(job, &out, 0.7f);
}

constexpr SoundRecipes::Recipe kRecipes[] = {
    {"merge_chime", MergeChime},   {"pick", Pick},
    {"rotate_click", RotateClick}, {"place_thud", PlaceThud},
    {"button_tick", ButtonTick},   {"bomb_fuse", BombFuse},
    {"explosion", Explosion},      {"music_loop", MusicLoop},
};

}  // namespace

std::span<const SoundRecipes::Recipe> SoundRecipes::All() { return kRecipes; }

}  // namespace dice
