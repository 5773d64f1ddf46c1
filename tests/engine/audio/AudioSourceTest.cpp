/*
 * Plays tiny clips and compares the mixed samples with values worked out by hand. A source or a
 * direct call starts a voice in the one mixer of the process, and the test then calls Mix itself,
 * so a clip advances by exactly the frames asked for. Since voices outlast a test's own variables,
 * the mixer is stopped before and after each test. The sources belong to a scene, whose objects
 * being disabled or destroyed must also end their voices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// With equal samples the output shows just the gain, whatever position the voice has reached.
AudioClip ConstantClip(float value, size_t length, int sampleRate = 44100) {
    return {"constant", sampleRate, std::vector<float>(length, value)};
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer.StopAll();
        // The same rate as the clips' default, so one mixed frame uses up one sample.
        mixer.SetFormat(44100, 2);
    }
    // Voices refer to clips by pointer, and a looping one may still be on `half`, which goes away
    // with the fixture.
    void TearDown() override { mixer.StopAll(); }

    // Mixes `frames` stereo frames and returns the left channel, checking the right one matches it.
    std::vector<float> Mix(int frames) {
        // Filled with a value no test expects, so a sample the mixer leaves unwritten is noticed.
        // Left and right alternate, at 2 * i and 2 * i + 1.
        std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
        mixer.Mix(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
            left.push_back(out[2 * i]);
        }
        return left;
    }

    AudioSource* NewSource(const std::string& name = "Sound") {
        return scene.CreateObject(name)->AddComponent<AudioSource>();
    }

    AudioMixer& mixer = AudioMixer::Get();
    Scene scene;
    AudioClip half = ConstantClip(0.5f, 64);
};

TEST_F(AudioTest, VolumeScaleAndMuteSetTheLevelAlsoWhenChangedWhilePlaying) {
    struct Case {
        const char* name;
        float volume;
        bool oneShot;
        float scale;
        bool mute;
        float expected;
    };
    // Expected is 0.5 * volume * scale, or 0 when muted; the fourth case gives 0.5 * 0.5 * 0.5 =
    // 0.125.
    const Case cases[] = {
        {"play at full volume", 1, false, 1, false, 0.5f},
        {"play at half volume", 0.5f, false, 1, false, 0.25f},
        {"one-shot with half scale", 1, true, 0.5f, false, 0.25f},
        {"one-shot scale times volume", 0.5f, true, 0.5f, false, 0.125f},
        {"muted play", 1, false, 1, true, 0},
        {"muted one-shot", 1, true, 1, true, 0},
    };
    for (const Case& c : cases) {
        // Each case runs twice, with volume and mute set before the start and then on a voice
        // already playing. The one-shot's scale is fixed when it starts.
        for (bool changeWhilePlaying : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (changeWhilePlaying ? ", changed while playing" : ""));
            // The previous round mixed 8 of 64 samples, so its voice is still sounding and would
            // add to this one.
            mixer.StopAll();
            AudioSource* source = NewSource();
            source->setClip(&half);
            auto apply = [&] {
                source->setVolume(c.volume);
                source->setMute(c.mute);
            };
            if (!changeWhilePlaying) apply();
            if (c.oneShot) {
                source->PlayOneShot(&half, c.scale);
            } else {
                source->Play();
            }
            if (changeWhilePlaying) apply();
            for (float sample : Mix(8)) EXPECT_FLOAT_EQ(sample, c.expected);
            // Muted sources keep playing silently, as music must when it is muted.
            EXPECT_TRUE(source->isPlaying());
        }
    }
}

TEST_F(AudioTest, AClipEndsOnceUnlessItLoopsAndALoopWraps) {
    const AudioClip ramp{"ramp", 44100, {0.1f, 0.2f, 0.3f}};
    AudioSource* once = NewSource("once");
    once->setClip(&ramp);
    once->Play();
    // Five frames from three samples: the rest is filled with silence and the voice is released.
    EXPECT_EQ(Mix(5), (std::vector<float>{0.1f, 0.2f, 0.3f, 0, 0}));
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(mixer.playingCount(), 0);

    AudioSource* looping = NewSource("loop");
    looping->setClip(&ramp);
    looping->setLoop(true);
    looping->Play();
    // The fourth frame is the first sample again, and the next call goes on from the second, so
    // the position carries over between calls.
    EXPECT_EQ(Mix(4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_EQ(Mix(3), (std::vector<float>{0.2f, 0.3f, 0.1f}));
    // Switching looping off lets the clip run out at its end.
    looping->setLoop(false);
    // The last call stopped after 0.1, so two samples remain before the silence.
    EXPECT_EQ(Mix(3), (std::vector<float>{0.2f, 0.3f, 0}));
    EXPECT_FALSE(looping->isPlaying());
}

TEST_F(AudioTest, PlayRestartsTheOwnClipWhileOneShotsOverlapAndClampTheSum) {
    AudioSource* source = NewSource();
    source->setClip(&half);
    source->Play();
    Mix(10);
    source->Play();
    // Playing again replaces the source's own voice instead of adding a second; one-shots each
    // take a new one.
    EXPECT_EQ(mixer.playingCount(), 1);
    source->PlayOneShot(&half);
    source->PlayOneShot(&half, 0.5f);
    EXPECT_EQ(mixer.playingCount(), 3);
    // 0.5 + 0.5 + 0.25 is past full scale.
    EXPECT_FLOAT_EQ(Mix(1)[0], 1.0f);
    source->setVolume(0.5f);
    // The sum is (0.5 + 0.5 + 0.25) * 0.5 = 0.625. Volume acts on the one-shots too, and the clamp
    // applies to the sum: clamped first, it would give 0.5.
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.625f);
    // All three started together on the 64-sample clip: 63 samples in they still sound, at 64 all end.
    EXPECT_FLOAT_EQ(Mix(61).back(), 0.625f);
    EXPECT_TRUE(source->isPlaying());
    Mix(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, StopDisableDestroyAndInactiveObjectsSilenceTheSource) {
    struct Case {
        const char* name;
        void (*silence)(Scene&, AudioSource&);
    };
    const Case cases[] = {
        {"Stop", [](Scene&, AudioSource& s) { s.Stop(); }},
        {"disable the component", [](Scene&, AudioSource& s) { s.setEnabled(false); }},
        {"deactivate the object", [](Scene&, AudioSource& s) { s.gameObject().SetActive(false); }},
        {"destroy the object",
         [](Scene& scene, AudioSource& s) {
             scene.Destroy(&s.gameObject());
             // Destroy puts the removal off until the flush. The source is gone after this, so the
             // loop does not touch it again.
             scene.FlushDestroyed();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = NewSource();
        source->setClip(&half);
        // A looping voice cannot run out by itself, so silence must come from the action under
        // test. The one-shot beside it checks that both kinds are ended.
        source->setLoop(true);
        source->Play();
        source->PlayOneShot(&half);
        ASSERT_EQ(mixer.playingCount(), 2);
        c.silence(scene, *source);
        EXPECT_EQ(mixer.playingCount(), 0);
        EXPECT_EQ(Mix(2), (std::vector<float>{0, 0}));
    }

    AudioSource* inactive = NewSource();
    inactive->setClip(&half);
    // Deactivated before anything plays: here the start itself has to be refused, not a running
    // voice stopped.
    inactive->gameObject().SetActive(false);
    inactive->Play();
    inactive->PlayOneShot(&half);
    EXPECT_EQ(mixer.playingCount(), 0);
}

TEST_F(AudioTest, AScenesEndReleasesItsVoices) {
    {
        // The inner block ends the scene's life while its voice is looping, and the count is read
        // after the destructor has run.
        Scene other;
        AudioSource* source = other.CreateObject("Music")->AddComponent<AudioSource>();
        source->setClip(&half);
        source->setLoop(true);
        source->Play();
        EXPECT_EQ(mixer.playingCount(), 1);
    }
    EXPECT_EQ(mixer.playingCount(), 0);
}

TEST_F(AudioTest, AFullVoiceTablePlaysNothingMoreAndStaleIdsStopNothing) {
    const AudioClip shortClip = ConstantClip(0.01f, 1);
    // An id of 0 means that no voice was started. One-sample clips let a single frame empty the
    // whole table again.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) EXPECT_NE(mixer.Play(&shortClip, 1, false), 0u);
    EXPECT_EQ(mixer.Play(&shortClip, 1, false), 0u);
    Mix(1);
    EXPECT_EQ(mixer.playingCount(), 0);

    const AudioMixer::VoiceId ended = mixer.Play(&shortClip, 1, false);
    Mix(1);
    const AudioMixer::VoiceId next = mixer.Play(&half, 1, true);
    // The id belongs to a voice that has ended; stopping it must not hit the newer voice, even if
    // that one took over its place.
    mixer.Stop(ended);
    EXPECT_TRUE(mixer.IsPlaying(next));
    EXPECT_EQ(mixer.Play(nullptr, 1, false), 0u);
    // Ready but without samples, so it is refused, unlike the unfinished clip in the next test.
    const AudioClip empty{"empty", 44100, {}};
    EXPECT_EQ(mixer.Play(&empty, 1, false), 0u);
}

// A clip whose samples are still being made: its voices wait, and the mixer reads nothing of it (on the
// desktop the callback runs on another thread) until it is published.
TEST_F(AudioTest, AVoiceOnAClipBeingMadeWaitsAndStartsFromItsFirstSampleWhenPublished) {
    // The last value is `ready`: false lets voices start on a clip that has no samples yet.
    AudioClip making{"making", 44100, {}, false};
    AudioSource* source = NewSource();
    source->setClip(&making);
    source->Play();
    const AudioMixer::VoiceId oneShot = mixer.Play(&making, 0.5f, false);
    ASSERT_NE(oneShot, 0u) << "an empty clip that is still being made is not refused";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Mix(3), (std::vector<float>{0, 0, 0}));
    // Filled in while two voices wait on it; until Publish they must neither read it nor move on.
    making.samples = {0.1f, 0.2f, 0.3f};
    EXPECT_EQ(Mix(3), (std::vector<float>{0, 0, 0})) << "unpublished samples are not read";
    EXPECT_TRUE(mixer.IsPlaying(oneShot)) << "waiting does not use up a voice's clip";

    mixer.Publish(making);
    EXPECT_TRUE(making.ready);
    // The source's voice at full volume plus the one-shot at half, both from the first sample: 0.1
    // + 0.05, and so on. The fourth frame is past the end.
    EXPECT_EQ(Mix(4), (std::vector<float>{0.1f + 0.05f, 0.2f + 0.1f, 0.3f + 0.15f, 0}));
    EXPECT_FALSE(source->isPlaying());

    AudioClip nothing{"nothing", 44100, {}, false};
    const AudioMixer::VoiceId waiting = mixer.Play(&nothing, 1, true);
    ASSERT_NE(waiting, 0u);
    mixer.Publish(nothing);
    EXPECT_FALSE(mixer.IsPlaying(waiting)) << "a clip made empty ends its voices";
    // Once published, the empty clip counts as finished, so a new voice is refused even when
    // looping.
    EXPECT_EQ(mixer.Play(&nothing, 1, true), 0u);
}

TEST_F(AudioTest, AClipAtAnotherRateIsResampledToTheOutputRate) {
    // Mono, so the buffer holds one value per frame.
    mixer.SetFormat(44100, 1);
    const AudioClip slow{"slow", 22050, {0.0f, 0.4f}};
    mixer.Play(&slow, 1, false);
    std::vector<float> out(5, -9.0f);
    mixer.Mix(out.data(), 5);
    EXPECT_EQ(out[0], 0.0f);
    // Each output frame moves 22050 / 44100 = 0.5 sample. Position 0.5 lies halfway between 0 and
    // 0.4, position 1.5 has no next sample and holds 0.4, and position 2 is past the end.
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.4f);
    EXPECT_FLOAT_EQ(out[3], 0.4f);
    EXPECT_EQ(out[4], 0.0f);
}

}  // namespace
