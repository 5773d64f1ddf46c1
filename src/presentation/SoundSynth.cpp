#include "presentation/SoundSynth.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/IdleWork.h"
#include "presentation/SoundRecipes.h"
#include "presentation/SynthJob.h"

namespace dice {

namespace {

struct Making {
    engine::AudioClip clip;
    const SoundRecipes::Recipe* recipe = nullptr;
    // Planned at its first block, so naming the clips costs nothing.
    std::optional<SynthJob> job;
};

// Built once and never resized: the clips' addresses are what the catalogue and the mixer hold.
std::vector<Making>& Bank() {
    static std::vector<Making> bank = [] {
        std::vector<Making> made;
        for (const SoundRecipes::Recipe& recipe : SoundRecipes::All()) {
            made.push_back({{recipe.name, SoundRecipes::kSampleRate, {}, false}, &recipe, std::nullopt});
        }
        engine::IdleWork::Add(&SoundSynth::Step);
        return made;
    }();
    return bank;
}

// One block of the clip; once its last is done, the mixer gets the clip whole.
void RunBlock(Making& making) {
    if (!making.job) {
        making.job.emplace();
        making.recipe->plan(*making.job, making.clip.samples);
    }
    if (making.job->RunBlock()) return;
    making.job.reset();
    engine::AudioMixer::Get().Publish(making.clip);
}

bool AnyUnmade() {
    const std::vector<Making>& bank = Bank();
    return std::any_of(bank.begin(), bank.end(), [](const Making& m) { return !m.clip.ready; });
}

}  // namespace

const engine::AudioClip* SoundSynth::Clip(std::string_view name) {
    const std::vector<Making>& bank = Bank();
    auto it = std::find_if(bank.begin(), bank.end(), [name](const Making& m) { return m.clip.name == name; });
    return it == bank.end() ? nullptr : &it->clip;
}

void SoundSynth::Finish(const engine::AudioClip* clip) {
    std::vector<Making>& bank = Bank();
    auto it = std::find_if(bank.begin(), bank.end(), [clip](const Making& m) { return &m.clip == clip; });
    if (it == bank.end()) return;
    while (!it->clip.ready) RunBlock(*it);
}

bool SoundSynth::Step() {
    // A clock, not a count of blocks: a block's cost varies fiftyfold between kinds of loop, and more
    // between machines.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(kSliceSeconds));
    for (Making& making : Bank()) {
        while (!making.clip.ready) {
            RunBlock(making);
            if (Clock::now() >= deadline) return AnyUnmade();
        }
    }
    return false;
}

}  // namespace dice
