#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "support/StepPlatform.h"

namespace dice::testing {

// The loudest sample the mixer puts out over the next tenth of a second (no device needed).
inline float MixedPeak() {
    auto& mixer = engine::AudioMixer::Get();
    std::vector<float> out(static_cast<size_t>(mixer.sampleRate() / 10 * mixer.channels()));
    mixer.Mix(out.data(), mixer.sampleRate() / 10);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    return peak;
}

// A running scene with the catalogue loadable from the build's assets, no voice left playing from an
// earlier test, and a quiet log whose capture the tests read.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioMixer::Get().StopAll();
        engine::Log::SetConsoleEnabled(false);
    }

    int ObjectsNamed(const std::string& name) const {
        int count = 0;
        for (const auto& object : fixture_.scene.objects()) count += object->name() == name ? 1 : 0;
        return count;
    }

    void Reload() {
        fixture_.scene.RequestReload();
        fixture_.scene.ApplyPendingReload();
    }

    static int Errors() { return engine::Log::Count(engine::Log::Level::Error); }
    static int Errors(const std::string& text) { return engine::Log::Count(engine::Log::Level::Error, text); }

    testsupport::SceneFixture fixture_;
};

}  // namespace dice::testing
