/*
 * Checks how the stored mute flags reach the volumes, the settings buttons and the mixed output. A
 * test starts the game in a fixture, sets flags or taps the settings buttons, then reads the
 * result from the preferences, the sound catalogue, the "Music" source and the button images. The
 * catalogue and the mixer are global, so voices left from earlier steps are stopped before a test
 * counts them. The last test drops one catalogue entry and checks that a turn copes without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/piece/PlayerControlFixture.h"
#include "game/presentation/PresentationTest.h"
#include "game/support/GameFixture.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"
#include "presentation/SoundMutes.h"
#include "presentation/UIController.h"

namespace dice::testing {
namespace {

struct Volumes {
    float effects;
    float music;
};

// Every effect entry must share one volume; the music entry has its own.
Volumes CatalogueVolumes() {
    // -1 marks a slot not yet filled. A muted volume of 0 is still a real value, so the check
    // below treats it as filled: effects of 0, 0 and 0.5 report the third and leave 0.5 in the
    // slot.
    Volumes volumes{-1, -1};
    for (const SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        float& slot = entry.sound == Sound::Music ? volumes.music : volumes.effects;
        if (slot >= 0 && slot != entry.volume)
            ADD_FAILURE() << MemberName(entry.sound) << " " << entry.volume;
        slot = entry.volume;
    }
    return volumes;
}

const engine::Sprite* Image(const GameFixture& fixture, const char* name) {
    return fixture.Find<engine::ui::Image>(name)->sprite;
}

// A flag of -1 means the key is not written before the start-up; 0 and 1 are stored as they are.
struct MuteCase {
    const char* what;
    int muteSFX;
    int muteMusic;
};

// The start-up rebuilds every volume from the stored flags, on a first launch and on every later one.
TEST(SoundMutesTest, StartUpVolumesFollowTheStoredFlags) {
    const MuteCase cases[] = {
        {"first launch: both keys created with 0", -1, -1},
        {"effects muted", 1, 0},
        {"music muted", 0, 1},
        {"both muted", 1, 1},
    };
    for (const auto& [what, muteSFX, muteMusic] : cases) {
        SCOPED_TRACE(what);
        GameFixture fixture;
        // The flags go into the store before the first frame, because that frame runs the start-up
        // that reads them.
        if (muteSFX >= 0) fixture.preferences().SetInt("MuteSFX", muteSFX);
        if (muteMusic >= 0) fixture.preferences().SetInt("MuteMusic", muteMusic);
        fixture.Frames(1);

        // -1 becomes 0, the value a missing key is expected to be created with. So {-1, -1}
        // expects volumes 0.5 and 0.2, while {1, 0} expects 0 and 0.2.
        const int sfx = std::max(muteSFX, 0);
        const int music = std::max(muteMusic, 0);
        ASSERT_TRUE(fixture.preferences().HasKey("MuteSFX"));
        ASSERT_TRUE(fixture.preferences().HasKey("MuteMusic"));
        EXPECT_EQ(fixture.preferences().GetInt("MuteSFX"), sfx);
        EXPECT_EQ(fixture.preferences().GetInt("MuteMusic"), music);
        const Volumes volumes = CatalogueVolumes();
        EXPECT_FLOAT_EQ(volumes.effects, sfx ? 0 : 0.5f);
        EXPECT_FLOAT_EQ(volumes.music, music ? 0 : 0.2f);

        const auto* source = fixture.Find<engine::AudioSource>("Music");
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying()) << "a muted loop still runs";
        EXPECT_TRUE(source->loop());
        EXPECT_FLOAT_EQ(source->volume(), music ? 0 : 0.2f);

        const GameAssets& assets = *GameAssets::instance();
        EXPECT_EQ(Image(fixture, "SFXBtn"), sfx ? assets.offBtn : assets.onBtn);
        EXPECT_EQ(Image(fixture, "MusicBtn"), music ? assets.offBtn : assets.onBtn);
    }
}

// Through the settings panel's buttons, as a player mutes: the next effect is silent, the music's volume
// and the catalogue's music entry stay, and neither toggle plays the button sound.
TEST(SoundMutesTest, MutingEffectsSilencesTheNextEffectAndNothingElse) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Seconds(0.7);
    ASSERT_TRUE(fixture.Tap("MenuSettingBtn"));
    const auto* music = fixture.Find<engine::AudioSource>("Music");
    const GameAssets& assets = *GameAssets::instance();

    for (const int muted : {1, 0}) {
        SCOPED_TRACE(muted ? "muting" : "unmuting");
        // The music holds a voice too, so it is stopped along with the rest. After that a count of
        // 0 proves the tap silent, and the single voice further down can only be the effect played
        // there.
        engine::AudioMixer::Get().StopAll();
        ASSERT_TRUE(fixture.Tap("SFXBtn"));
        EXPECT_EQ(engine::AudioMixer::Get().playingCount(), 0) << "the toggle made a sound";
        EXPECT_EQ(fixture.preferences().GetInt("MuteSFX"), muted);
        EXPECT_FLOAT_EQ(CatalogueVolumes().effects, muted ? 0 : 0.5f);
        EXPECT_FLOAT_EQ(CatalogueVolumes().music, 0.2f);
        EXPECT_FLOAT_EQ(music->volume(), 0.2f);
        EXPECT_EQ(Image(fixture, "SFXBtn"), muted ? assets.offBtn : assets.onBtn);
        EXPECT_EQ(Image(fixture, "MusicBtn"), assets.onBtn);

        // A muted effect still takes a voice at volume 0, so the count is 1 either way and only
        // the mixed peak tells the two passes apart.
        SoundManager::PlaySound(Sound::Button);
        EXPECT_EQ(engine::AudioMixer::Get().playingCount(), 1);
        if (muted) {
            EXPECT_EQ(MixedPeak(), 0);
        } else {
            EXPECT_GT(MixedPeak(), 0.05f);
        }
    }
}

TEST(SoundMutesTest, MutingMusicTurnsTheLoopDownWithoutStoppingIt) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Seconds(0.7);
    ASSERT_TRUE(fixture.Tap("MenuSettingBtn"));
    const auto* music = fixture.Find<engine::AudioSource>("Music");
    const GameAssets& assets = *GameAssets::instance();

    for (const int muted : {1, 0}) {
        SCOPED_TRACE(muted ? "muting" : "unmuting");
        ASSERT_TRUE(fixture.Tap("MusicBtn"));
        EXPECT_EQ(fixture.preferences().GetInt("MuteMusic"), muted);
        EXPECT_TRUE(music->isPlaying());
        // A tap changes the source alone, whereas a start-up with the music flag at 1 also puts 0
        // into the catalogue's entry.
        EXPECT_FLOAT_EQ(music->volume(), muted ? 0 : 0.2f);
        EXPECT_FLOAT_EQ(CatalogueVolumes().music, 0.2f) << "the toggle leaves the catalogue's entry";
        EXPECT_FLOAT_EQ(CatalogueVolumes().effects, 0.5f);
        EXPECT_EQ(Image(fixture, "MusicBtn"), muted ? assets.offBtn : assets.onBtn);
        EXPECT_EQ(Image(fixture, "SFXBtn"), assets.onBtn);
    }
}

// A mute chosen in one run is there in the next: the flags live in the store, the volumes are rebuilt.
TEST(SoundMutesTest, MutesSurviveARelaunch) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Seconds(0.7);
    ASSERT_TRUE(fixture.Tap("MenuSettingBtn"));
    ASSERT_TRUE(fixture.Tap("MusicBtn"));
    fixture.Frames(1);

    fixture.Relaunch();
    fixture.Frames(1);
    // Source, images and catalogue are looked up after the relaunch, not carried over. Only the
    // music was muted, so the effects must come back at 0.5 with their button on.
    EXPECT_FLOAT_EQ(fixture.Find<engine::AudioSource>("Music")->volume(), 0);
    EXPECT_EQ(Image(fixture, "MusicBtn"), GameAssets::instance()->offBtn);
    EXPECT_FLOAT_EQ(CatalogueVolumes().effects, 0.5f);
    EXPECT_EQ(Image(fixture, "SFXBtn"), GameAssets::instance()->onBtn);
}

class MissingSoundTest : public PlayerControlFixture {};

// Turning a pair with no "RotateDice" entry: the two lines naming it, no sound, and the pair still turns.
TEST_F(MissingSoundTest, TurningWithoutARotateEntryIsSilentAndReportedTwice) {
    StartNewGame();
    Arrange(Levels(kSide, std::vector<int>(kSide, 0)), {2, 1});
    // Taken out after the game has started, so only later plays meet the gap. The entries behind
    // it move down one place, which an index made from a Sound value would not follow.
    std::erase_if(GameAssets::instance()->soundAudioClips,
                  [](const SoundAudioClip& entry) { return entry.sound == Sound::RotateDice; });
    // Cleared last, so the counts below cover the turn and nothing from the set-up.
    engine::Log::ClearCapture();
    engine::AudioMixer::Get().StopAll();

    const std::vector<engine::Vector2> before = DiceLocal();
    Rotate();
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Error, "Sound RotateDice not found"), 2);
    EXPECT_EQ(Errors(), 2);
    EXPECT_EQ(engine::AudioMixer::Get().playingCount(), 0);
    WaitForPiece();
    EXPECT_NE(DiceLocal(), before) << "the pair did not turn";
}

}  // namespace
}  // namespace dice::testing
