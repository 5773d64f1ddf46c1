/*
 * Pins the synthesised clips to exact samples and checks when the game makes them. A recipe plans
 * steps onto a SynthJob, the job writes samples block by block, and a finished clip is marked
 * ready for the mixer. One table of fingerprints judges three ways of making: sliced through a
 * SoundSynth, run straight from the recipes, and spread over the frames of a running game. The
 * in-game tests need the mixer at the clips' own rate in mono, so SetUp switches it and TearDown
 * puts the default back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/support/GameFixture.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"
#include "presentation/SoundRecipes.h"
#include "presentation/SoundSynth.h"
#include "presentation/SynthJob.h"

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

// Each case makes its clips in a bank of its own, as a new run of the game would.
class SoundSynthTest : public ::testing::Test {
protected:
    // The clip with its making finished.
    const engine::AudioClip* Made(const char* name) {
        const engine::AudioClip* clip = synth_.Clip(name);
        synth_.Finish(clip);
        return clip;
    }

    SoundSynth synth_;
};

TEST_F(SoundSynthTest, EveryClipIsAudibleWithinRangeAndOfItsLength) {
    const ClipShape shapes[] = {
        {"merge_chime", 0.2f, 1.0f}, {"pick", 0.05f, 0.3f},        {"rotate_click", 0.02f, 0.2f},
        {"place_thud", 0.1f, 0.5f},  {"button_tick", 0.03f, 0.2f}, {"bomb_fuse", 0.4f, 1.2f},
        {"explosion", 0.5f, 1.5f},   {"music_loop", 8.0f, 16.0f},
    };
    for (const ClipShape& shape : shapes) {
        const engine::AudioClip* clip = Made(shape.name);
        ASSERT_NE(clip, nullptr) << shape.name;
        EXPECT_EQ(clip->name, shape.name);
        EXPECT_EQ(clip, synth_.Clip(shape.name)) << "made once";
        EXPECT_GE(Seconds(*clip), shape.shortest) << shape.name;
        EXPECT_LE(Seconds(*clip), shape.longest) << shape.name;
        float peak = 0;
        for (float s : clip->samples) {
            // Checked before the peak, because std::max(peak, NaN) returns peak and would hide a
            // broken sample.
            ASSERT_TRUE(std::isfinite(s)) << shape.name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f) << shape.name;
        EXPECT_GT(peak, 0.3f) << shape.name;
    }
    // Clips go by their own names, not by those of the Sound members, and an unknown name gives
    // null.
    EXPECT_EQ(synth_.Clip("Merge"), nullptr);
}

TEST_F(SoundSynthTest, EffectsEndInSilenceAndTheMusicLoopsWithoutASeam) {
    for (const char* name :
         {"merge_chime", "pick", "rotate_click", "place_thud", "button_tick", "bomb_fuse", "explosion"}) {
        EXPECT_LT(std::abs(Made(name)->samples.back()), 0.01f) << name << " must not click at its end";
    }
    const auto& music = Made("music_loop")->samples;
    // The loop wraps from the last sample to the first, so that jump is measured against the
    // largest one between neighbours. With a largest step of 0.1, ending on 0.02 and starting on
    // -0.05 passes at 0.07.
    float largestStep = 0;
    for (size_t i = 1; i < music.size(); ++i)
        largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
    EXPECT_LE(std::abs(music.front() - music.back()), largestStep)
        << "the wrap is no larger than any step inside";
}

// The samples as the clips were made in one call at scene load, before the making was cut into blocks:
// how the work is cut must never change a sound.
struct Fingerprint {
    const char* name;
    size_t length;
    uint64_t hash;  // FNV-1a of the samples' bytes
};
// The order and number of rows must match SoundRecipes::All(), since the at-once check pairs the
// two by index.
constexpr Fingerprint kFingerprints[] = {
    {"merge_chime", 15434, 0xfc1ef310d807054full}, {"pick", 2646, 0xa11c3ed701f85dc3ull},
    {"rotate_click", 1323, 0x013c0551de162234ull}, {"place_thud", 5512, 0xf933c4190cb51c68ull},
    {"button_tick", 1764, 0x6e5a42681064920aull},  {"bomb_fuse", 15434, 0x1d6e10e8f5b7c617ull},
    {"explosion", 24255, 0x68c6fd6e5a312ae1ull},   {"music_loop", 211680, 0xb36d172b7f91611eull},
};

uint64_t Fnv1a(const std::vector<float>& samples) {
    uint64_t hash = 1469598103934665603ull;
    for (float sample : samples) {
        uint32_t bits = 0;
        // The hash runs over the bit pattern, so even 0.0 and -0.0 count as different samples.
        std::memcpy(&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// An unknown name fails the test here and still returns the first row, so the caller gets a valid
// reference for its own comparison.
const Fingerprint& FingerprintOf(const std::string& name) {
    const Fingerprint* found = std::find_if(std::begin(kFingerprints), std::end(kFingerprints),
                                            [&](const Fingerprint& f) { return f.name == name; });
    EXPECT_NE(found, std::end(kFingerprints)) << name;
    return found == std::end(kFingerprints) ? kFingerprints[0] : *found;
}

void ExpectFingerprint(const Fingerprint& expected, const std::vector<float>& samples, const char* way) {
    EXPECT_EQ(samples.size(), expected.length) << expected.name << " " << way;
    EXPECT_EQ(Fnv1a(samples), expected.hash) << expected.name << " " << way;
}

TEST_F(SoundSynthTest, EveryClipHasItsSamplesWhetherMadeInSlicesOrAtOnce) {
    // Step returns false once nothing is left to make. The bound turns a job that never ends into
    // a failure instead of a hang.
    int slices = 0;
    while (synth_.Step()) ASSERT_LT(++slices, 100000) << "the making ends";
    for (const Fingerprint& expected : kFingerprints) {
        const engine::AudioClip* clip = synth_.Clip(expected.name);
        ASSERT_NE(clip, nullptr) << expected.name;
        EXPECT_TRUE(clip->ready) << expected.name;
        ExpectFingerprint(expected, clip->samples, "in slices");
    }
    ASSERT_EQ(SoundRecipes::All().size(), std::size(kFingerprints));
    for (size_t i = 0; i < std::size(kFingerprints); ++i) {
        const SoundRecipes::Recipe& recipe = SoundRecipes::All()[i];
        // Declared before the job, and so destroyed after it, because the planned steps write into
        // this vector only when the blocks run.
        std::vector<float> samples;
        SynthJob job;
        recipe.plan(job, samples);
        while (job.RunBlock()) {
        }
        EXPECT_TRUE(job.done());
        ExpectFingerprint(kFingerprints[i], samples, "at once");
    }
}

TEST(SynthJobTest, AJobGoesOnWhereItsLastBlockStopped) {
    std::vector<float> out;
    std::vector<std::pair<size_t, size_t>> ranges;
    SynthJob job;
    job.Do([&] { out.assign(2 * SynthJob::kBlockSamples + 5, 0.0f); });
    // Then runs its function only when the job gets there, so out.size() is read after the sizing
    // step. Read while queueing, it would be 0.
    job.Then([&] {
        // running lives in the closure and is kept from block to block, so the second block starts
        // by writing kBlockSamples + 1; a fresh counter would fail the last check.
        return SynthJob::InBlocks(out.size(), [&, running = 0.0f](size_t begin, size_t end) mutable {
            ranges.emplace_back(begin, end);
            for (size_t i = begin; i < end; ++i) out[i] = running += 1;
            return true;
        });
    });
    // A loop that has nothing more to add ends before its count.
    job.Repeat(out.size() + 10 * SynthJob::kBlockSamples, [&](size_t begin, size_t) {
        // This loop's count was worked out while out was still empty, so it is ten blocks.
        // Returning false ends it after one, and the 0 in the pair marks its entry.
        ranges.emplace_back(begin, 0);
        return false;
    });
    // Four calls do the work, with n as kBlockSamples: the sizing with 0 to n, then n to 2n, then
    // the last 5 samples, then the loop that gives up. RunBlock reports whether more is left, so
    // the fourth already returns false.
    EXPECT_TRUE(job.RunBlock()) << "the sizing runs with the first block";
    EXPECT_EQ(out.size(), 2 * SynthJob::kBlockSamples + 5);
    EXPECT_TRUE(job.RunBlock());
    EXPECT_TRUE(job.RunBlock());
    EXPECT_FALSE(job.RunBlock()) << "the last loop stops at its first block";
    EXPECT_TRUE(job.done());
    EXPECT_FALSE(job.RunBlock());
    const size_t n = SynthJob::kBlockSamples;
    EXPECT_EQ(ranges,
              (std::vector<std::pair<size_t, size_t>>{{0, n}, {n, 2 * n}, {2 * n, 2 * n + 5}, {0, 0}}));
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], static_cast<float>(i + 1)) << i;
}

// The game as a player starts it: the sounds are made after the first frame, in the frames' spare time.
class SoundMakingTest : public ::testing::Test {
protected:
    static std::vector<const engine::AudioClip*> CatalogueClips() {
        std::vector<const engine::AudioClip*> clips;
        for (const SoundAudioClip& entry : GameAssets::instance()->soundAudioClips)
            clips.push_back(entry.audioClip);
        return clips;
    }

    // An empty catalogue would count as made, since all_of is true for no elements; the first test
    // of this suite asserts the size.
    static bool AllMade() {
        const auto clips = CatalogueClips();
        return std::all_of(clips.begin(), clips.end(), [](const engine::AudioClip* c) { return c->ready; });
    }

    static float VolumeOf(Sound sound) {
        // Valid only while the catalogue stands in the order of the Sound enum.
        return GameAssets::instance()->soundAudioClips[static_cast<size_t>(sound)].volume;
    }

    // Mono at the clips' own rate, so a voice's samples pass through the mixer unchanged.
    static std::vector<float> Mix(size_t frames) {
        // One float per frame is enough because SetUp chose one channel. Each call also moves the
        // voices on, so successive calls hear successive stretches.
        std::vector<float> out(frames);
        engine::AudioMixer::Get().Mix(out.data(), static_cast<int>(frames));
        return out;
    }

    void SetUp() override {
        engine::AudioMixer::Get().StopAll();
        engine::AudioMixer::Get().SetFormat(SoundRecipes::kSampleRate, 1);
    }
    void TearDown() override {
        engine::AudioMixer::Get().StopAll();
        engine::AudioMixer::Get().SetFormat(engine::AudioMixer::kDefaultSampleRate,
                                            engine::AudioMixer::kDefaultChannels);
    }

    // From the main menu, where nothing sounds before a touch but the music.
    testing::GameFixture fixture_{{.launch = testing::Launch::Returning}};
};

TEST_F(SoundMakingTest, LoadingTheSceneMakesNoSoundAndTheFramesAfterTheFirstMakeThemAll) {
    // These pointers are taken before the first frame and used to the end, because a clip is
    // filled in place.
    const auto clips = CatalogueClips();
    ASSERT_EQ(clips.size(), std::size(kFingerprints));
    for (const engine::AudioClip* clip : clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->ready) << clip->name << " is not made while the scene loads";
        EXPECT_TRUE(clip->samples.empty()) << clip->name;
    }
    fixture_.Frames(1);
    for (const engine::AudioClip* clip : clips) {
        EXPECT_EQ(clip->ready, clip->name == "button_tick")
            << clip->name << ": the first frame makes only the "
            << "menu's opening tick, which it plays";
    }

    EXPECT_TRUE(fixture_.RunUntil(AllMade));
    for (const engine::AudioClip* clip : clips)
        ExpectFingerprint(FingerprintOf(clip->name), clip->samples, "in frames");
}

TEST_F(SoundMakingTest, AnEffectPlayedBeforeItIsMadeSoundsAtOnceAndTheMusicFromItsStartOnceMade) {
    fixture_.Frames(1);
    const auto* music = fixture_.Find<engine::AudioSource>(MemberName(Sound::Music));
    ASSERT_NE(music, nullptr);
    const engine::AudioClip* musicClip = music->clip();
    ASSERT_FALSE(musicClip->ready);
    EXPECT_TRUE(music->isPlaying()) << "the music waits for its clip";

    const engine::AudioClip* chime = SoundSynth::Current().Clip("merge_chime");
    ASSERT_FALSE(chime->ready);
    // One second of output drains the opening's voices. The music's clip is not ready, so this
    // does not use up its beginning.
    Mix(SoundRecipes::kSampleRate);  // whatever the opening played has ended
    SoundManager::PlaySound(Sound::Merge);
    ASSERT_TRUE(chime->ready) << "made on the spot";
    ASSERT_GT(VolumeOf(Sound::Merge), 0);
    const std::vector<float> chimed = Mix(chime->samples.size());
    for (size_t i = 0; i < chimed.size(); ++i)
        ASSERT_EQ(chimed[i], chime->samples[i] * VolumeOf(Sound::Merge)) << "sample " << i << ", alone";
    EXPECT_FALSE(musicClip->ready) << "the music is not hurried";

    ASSERT_TRUE(fixture_.RunUntil([&] { return musicClip->ready; }));
    EXPECT_TRUE(music->isPlaying());
    ASSERT_GT(VolumeOf(Sound::Music), 0);
    // The first sample heard must be sample 0, although the source has counted as playing since
    // the first frame and two mixes have gone by.
    const std::vector<float> played = Mix(4096);
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], musicClip->samples[i] * VolumeOf(Sound::Music)) << "sample " << i;
}

TEST_F(SoundMakingTest, AReloadOfTheSceneKeepsTheClipsAsTheyWereMade) {
    fixture_.Frames(1);
    ASSERT_TRUE(fixture_.RunUntil(AllMade));
    // Compared by address after the reload, so equal clips made anew would not pass.
    const auto clips = CatalogueClips();
    fixture_.scene().RequestReload();
    fixture_.Frames(1);
    EXPECT_EQ(CatalogueClips(), clips) << "the reloaded catalogue names the same clips";
    EXPECT_TRUE(AllMade()) << "none is made again";
}

}  // namespace
}  // namespace dice
