#pragma once

#include <string>
#include <vector>

namespace engine {

// A sound in memory: mono samples in [-1, 1]. The game synthesises its own clips; whoever owns a clip
// keeps it alive while any source may play it.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    // False while the samples are still being made (on the game thread): a voice started on the clip
    // then waits silently, and AudioMixer::Publish starts it once they are complete. The mixer never
    // reads the samples of a clip that is not ready, so making them needs no lock.
    bool ready = true;
};

}  // namespace engine
