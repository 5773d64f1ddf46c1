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
};

}  // namespace engine
