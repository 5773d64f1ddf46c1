#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "presentation/SoundSynth.h"

namespace dice {
namespace {

struct ClipShape {
    const char* name;
    float shortest;  // seconds
    float longest;
};

float Seconds(const engine::AudioClip& clip) {
    return static_cast<float>(clip.samples.size()) / static_cast<float>(clip.sampleRate);
}

TEST(SoundSynthTest, EveryClipIsAudibleWithinRangeAndOfItsLength) {
    const ClipShape shapes[] = {
        {"merge_chime", 0.2f, 1.0f}, {"pick", 0.05f, 0.3f},        {"rotate_click", 0.02f, 0.2f},
        {"place_thud", 0.1f, 0.5f},  {"button_tick", 0.03f, 0.2f}, {"bomb_fuse", 0.4f, 1.2f},
        {"explosion", 0.5f, 1.5f},   {"music_loop", 8.0f, 16.0f},
    };
    for (const ClipShape& shape : shapes) {
        const engine::AudioClip* clip = SoundSynth::Clip(shape.name);
        ASSERT_NE(clip, nullptr) << shape.name;
        EXPECT_EQ(clip->name, shape.name);
        EXPECT_EQ(clip, SoundSynth::Clip(shape.name)) << "made once";
        EXPECT_GE(Seconds(*clip), shape.shortest) << shape.name;
        EXPECT_LE(Seconds(*clip), shape.longest) << shape.name;
        float peak = 0;
        for (float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s)) << shape.name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f) << shape.name;
        EXPECT_GT(peak, 0.3f) << shape.name;
    }
    EXPECT_EQ(SoundSynth::Clip("Merge"), nullptr);
}

TEST(SoundSynthTest, EffectsEndInSilenceAndTheMusicLoopsWithoutASeam) {
    for (const char* name :
         {"merge_chime", "pick", "rotate_click", "place_thud", "button_tick", "bomb_fuse", "explosion"}) {
        EXPECT_LT(std::abs(SoundSynth::Clip(name)->samples.back()), 0.01f)
            << name << " must not click at its end";
    }
    const auto& music = SoundSynth::Clip("music_loop")->samples;
    float largestStep = 0;
    for (size_t i = 1; i < music.size(); ++i)
        largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
    EXPECT_LE(std::abs(music.front() - music.back()), largestStep)
        << "the wrap is no larger than any step inside";
}

}  // namespace
}  // namespace dice
