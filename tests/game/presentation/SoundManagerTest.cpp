/*
 * Checks how SoundManager turns a Sound into a playing source: effects share one object named
 * "Sound", while a loop gets an object named after its sound. Clip and volume come from the shared
 * GameAssets catalogue, so the tests change entries there before they call PlaySound or PlayLoop.
 * Results are read from the sources in the scene, the mixer's output and the captured log.
 */
#include <algorithm>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/PresentationTest.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"

namespace dice::testing {
namespace {

class SoundManagerTest : public PresentationTest {
protected:
    // Gives null both when the object is absent and when it has no AudioSource.
    engine::AudioSource* SourceOf(const char* name) const {
        engine::GameObject* object = fixture_.scene.Find(name);
        return object ? object->GetComponent<engine::AudioSource>() : nullptr;
    }

    // Writes to the catalogue shared by the whole scene, so the values last until the scene is
    // reloaded. Music keeps its own volume.
    static void SetEffectVolumes(float volume) {
        for (auto& entry : GameAssets::instance()->soundAudioClips) {
            if (entry.sound != Sound::Music) entry.volume = volume;
        }
    }
};

TEST_F(SoundManagerTest, EffectsShareOneSourcePerScene) {
    SoundManager::PlaySound(Sound::Button);
    SoundManager::PlaySound(Sound::Merge);
    EXPECT_EQ(ObjectsNamed("Sound"), 1);
    ASSERT_NE(SourceOf("Sound"), nullptr);
    EXPECT_TRUE(SourceOf("Sound")->isPlaying());

    Reload();
    // The reload removes the source, and none exists until the next PlaySound creates it.
    EXPECT_EQ(ObjectsNamed("Sound"), 0);
    SoundManager::PlaySound(Sound::PickDice);
    EXPECT_EQ(ObjectsNamed("Sound"), 1) << "the next scene gets its own source";
    EXPECT_TRUE(SourceOf("Sound")->isPlaying());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheirCatalogueVolume) {
    SetEffectVolumes(0);
    SoundManager::PlaySound(Sound::Button);
    EXPECT_EQ(MixedPeak(), 0) << "muted effects play silently";

    SetEffectVolumes(0.5f);
    SoundManager::PlaySound(Sound::Button);
    EXPECT_GT(MixedPeak(), 0.05f);
}

TEST_F(SoundManagerTest, ALoopGetsAnObjectNamedAfterTheSound) {
    SoundManager::PlayLoop(Sound::Music);
    engine::AudioSource* music = SourceOf("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(ObjectsNamed("Sound"), 0);
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(music->isPlaying());
    // This lookup relies on entries being stored at the index of their Sound value.
    const SoundAudioClip& entry = GameAssets::instance()->soundAudioClips[static_cast<size_t>(Sound::Music)];
    EXPECT_EQ(music->clip(), entry.audioClip);
    EXPECT_FLOAT_EQ(music->volume(), entry.volume);
}

TEST_F(SoundManagerTest, ASoundWithoutACatalogueEntryIsSilentAndReported) {
    auto& clips = GameAssets::instance()->soundAudioClips;
    // The reference makes this erase from the shared catalogue itself, not from a copy.
    std::erase_if(clips, [](const SoundAudioClip& entry) { return entry.sound == Sound::RotateDice; });

    SoundManager::PlaySound(Sound::RotateDice);
    EXPECT_EQ(Errors("Sound RotateDice not found"), 2) << "once for the clip, once for the volume";
    // The shared source is created even when the clip is missing; it just has nothing to play.
    EXPECT_FALSE(SourceOf("Sound")->isPlaying());

    SoundManager::PlayLoop(Sound::RotateDice);
    // PlayLoop looks up clip and volume too, so its two errors bring the total from 2 to 4.
    EXPECT_EQ(Errors("Sound RotateDice not found"), 4);
    ASSERT_NE(SourceOf("RotateDice"), nullptr);
    EXPECT_FALSE(SourceOf("RotateDice")->isPlaying());
    EXPECT_EQ(Errors(), 4);
}

}  // namespace
}  // namespace dice::testing
