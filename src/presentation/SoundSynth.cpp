#include "presentation/SoundSynth.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/IdleWork.h"
#include "engine/core/Scene.h"

namespace dice {

SoundSynth::SoundSynth() {
    for (const SoundRecipes::Recipe& recipe : SoundRecipes::All()) {
        bank_.push_back({{recipe.name, SoundRecipes::kSampleRate, {}, false}, &recipe, std::nullopt});
    }
}

SoundSynth& SoundSynth::Current() {
    if (current_) return *current_;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::logic_error("SoundSynth needs a running scene");
    engine::GameObject* object = scene->CreateObject("SoundSynth");
    scene->DontDestroyOnLoad(object);
    current_ = object->AddComponent<SoundSynth>();
    // The making ends with the clips' scene, whatever is left of it.
    engine::IdleWork::Add([synth = current_] { return synth && synth->Step(); });
    return *current_;
}

const engine::AudioClip* SoundSynth::Clip(std::string_view name) const {
    auto it =
        std::find_if(bank_.begin(), bank_.end(), [name](const Making& m) { return m.clip.name == name; });
    return it == bank_.end() ? nullptr : &it->clip;
}

void SoundSynth::Finish(const engine::AudioClip* clip) {
    auto it = std::find_if(bank_.begin(), bank_.end(), [clip](const Making& m) { return &m.clip == clip; });
    if (it == bank_.end()) return;
    while (!it->clip.ready) RunBlock(*it);
}

bool SoundSynth::Step() {
    // A clock, not a count of blocks: a block's cost varies fiftyfold between kinds of loop, and more
    // between machines.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(kSliceSeconds));
    for (Making& making : bank_) {
        while (!making.clip.ready) {
            RunBlock(making);
            if (Clock::now() >= deadline) return AnyUnmade();
        }
    }
    return false;
}

// One block of the clip; once its last is done, the mixer gets the clip whole.
void SoundSynth::RunBlock(Making& making) {
    if (!making.job) {
        making.job.emplace();
        making.recipe->plan(*making.job, making.clip.samples);
    }
    if (making.job->RunBlock()) return;
    making.job.reset();
    engine::AudioMixer::Get().Publish(making.clip);
}

bool SoundSynth::AnyUnmade() const {
    return std::any_of(bank_.begin(), bank_.end(), [](const Making& m) { return !m.clip.ready; });
}

}  // namespace dice
