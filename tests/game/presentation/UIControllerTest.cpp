/*
 * Checks that the settings, theme and tutorial panels stay in step with touch input, button sounds
 * and the stored choices. Each test starts the game in a fixture, acts through taps or direct
 * calls on the UIController, and then reads results such as which objects are active, whether
 * input is enabled, how many voices play and which sprites show. Where sounds are counted, the
 * catalogue is first cut down to button and music; choices the start-up should show are stored
 * before the first frame. Dropping a piece with touches shows whether the board really takes
 * input.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "presentation/GameAssets.h"
#include "presentation/UIController.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {
namespace {

constexpr const char* kInGameSettingButtons[] = {"Resume", "Restart", "Theme"};

UIController& Controls(const GameFixture& fixture) { return *fixture.scene().FindComponent<UIController>(); }

// Find also returns inactive objects, but a removed one gives null, so the object must still exist
// here.
bool Active(const GameFixture& fixture, const char* name) { return fixture.Find(name)->activeSelf(); }

engine::Ref<BackgroundTile> FreeTile(const Board& board) {
    for (const auto& column : board.allTiles) {
        for (const auto& tile : column) {
            if (!tile->isOccupied) return tile;
        }
    }
    return nullptr;
}

// Drags the piece onto a free tile through real touches; true when the tile took it.
bool DropPieceOnAFreeTile(GameFixture& fixture) {
    const engine::Ref<BackgroundTile> tile = FreeTile(fixture.board());
    // False covers three outcomes: no free tile, a failed drop, and a drop the tile did not take.
    // A test expecting false therefore also needs a later success to show that a drop was
    // possible.
    if (!tile || !RunnerSteps::Drop(fixture.runner(), tile->transform().position().xy()).ok()) return false;
    return tile->isOccupied;
}

// Leaves the button the only effect with a clip, so every voice the mixer starts besides the music is
// a button sound. Call before the start-ups.
void KeepOnlyTheButtonSound() {
    for (SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        // Only the clip goes and the entry stays, so the catalogue keeps its size and order.
        if (entry.sound != Sound::Button && entry.sound != Sound::Music) entry.audioClip = nullptr;
    }
}

// Without an audio device nothing mixes, so every sound started stays a playing voice.
int ButtonSounds(const GameFixture& fixture) {
    const auto* music = fixture.Find<engine::AudioSource>("Music");
    // The looping music holds one voice of its own: 2 voices with the music playing mean 1 button
    // sound.
    const int musicVoices = music && music->isPlaying() ? 1 : 0;
    return engine::AudioMixer::Get().playingCount() - musicVoices;
}

TEST(UIControllerTest, StartUpClosesTheSceneOpenSettingsPanelWithOneButtonSound) {
    GameFixture fixture({.launch = Launch::Returning});
    KeepOnlyTheButtonSound();
    ASSERT_TRUE(Active(fixture, "settingUI")) << "the scene holds the panel open";

    fixture.Frames(1);
    EXPECT_EQ(UIController::instance.get(), &Controls(fixture));
    EXPECT_FALSE(Active(fixture, "settingUI"));
    EXPECT_FALSE(GameController::IsInputEnabled) << "the main menu is up";
    EXPECT_EQ(ButtonSounds(fixture), 1);
}

// The two ways back to the game: the panel's close button and its "Resume" button.
TEST(UIControllerTest, SettingsPanelInAGameHoldsThePieceUntilItCloses) {
    for (const char* closer : {"CloseBtn(Setting)", "Resume"}) {
        SCOPED_TRACE(closer);
        // A fresh game for each closer, since the drop at the end of the first pass uses up the
        // piece.
        GameFixture fixture({.launch = Launch::Returning});
        ASSERT_TRUE(fixture.StartNewGame());

        ASSERT_TRUE(fixture.Tap("SettingBtn"));
        EXPECT_TRUE(Active(fixture, "settingUI"));
        EXPECT_FALSE(GameController::IsInputEnabled);
        for (const char* button : kInGameSettingButtons) EXPECT_TRUE(Active(fixture, button)) << button;
        EXPECT_FALSE(DropPieceOnAFreeTile(fixture)) << "the piece moved under the open panel";

        ASSERT_TRUE(fixture.Tap(closer));
        EXPECT_FALSE(Active(fixture, "settingUI"));
        EXPECT_TRUE(GameController::IsInputEnabled);
        EXPECT_TRUE(DropPieceOnAFreeTile(fixture));
    }
}

TEST(UIControllerTest, OverTheMainMenuTouchesStayBlockedAndTheGameControlsHide) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Seconds(0.7);
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        ASSERT_TRUE(fixture.Tap(opening ? "MenuSettingBtn" : "CloseBtn(Setting)"));
        EXPECT_EQ(Active(fixture, "settingUI"), opening);
        // Closing the panel does not enable input here, unlike in a game, because the main menu is
        // still up.
        EXPECT_FALSE(GameController::IsInputEnabled);
        for (const char* button : kInGameSettingButtons) EXPECT_FALSE(Active(fixture, button)) << button;
    }
}

// A theme panel left open goes with the settings panel, whichever way that one turns.
TEST(UIControllerTest, TogglingTheSettingsPanelClosesAnOpenThemePanel) {
    for (const bool settingsOpen : {false, true}) {
        SCOPED_TRACE(settingsOpen ? "closing the settings" : "opening the settings");
        GameFixture fixture({.launch = Launch::Returning});
        KeepOnlyTheButtonSound();
        ASSERT_TRUE(fixture.StartNewGame());
        UIController& controls = Controls(fixture);
        if (settingsOpen) {
            ASSERT_TRUE(fixture.Tap("SettingBtn"));
        }
        controls.TriggerThemeUI();
        ASSERT_TRUE(Active(fixture, "themeUI"));
        // While the theme panel is open the settings panel's components are switched off; the
        // toggle below has to bring them back even when it closes the settings.
        ASSERT_FALSE(controls.settingComponents->activeSelf());
        EXPECT_TRUE(Active(fixture, "BackBtn(Theme)")) << "in a game the way back is offered";

        // Voices pile up from the start-up on, so only the difference belongs to the toggle. Two
        // panels change, and two sounds are expected.
        const int soundsBefore = ButtonSounds(fixture);
        controls.TriggerSettingUI();
        EXPECT_EQ(Active(fixture, "settingUI"), !settingsOpen);
        EXPECT_FALSE(Active(fixture, "themeUI"));
        EXPECT_TRUE(controls.settingComponents->activeSelf());
        EXPECT_EQ(ButtonSounds(fixture) - soundsBefore, 2);
    }
}

// Theme and background are spelled as the enum members, because the test parses them back into
// indices.
struct StoredChoices {
    const char* theme;
    const char* background;
    int muteSFX;
    int muteMusic;
};

// The start-up shows what the store holds: mute images, theme and background frames and previews.
TEST(UIControllerTest, StartUpShowsTheStoredChoices) {
    // The last two rows differ in theme and background and mute one of the two each, so swapped
    // values would show.
    const StoredChoices cases[] = {
        {"Classic", "Classic", 0, 0},
        {"Christmas", "Dreamy", 1, 0},
        {"Oceanic", "Xmas", 0, 1},
    };
    for (const auto& [theme, background, muteSFX, muteMusic] : cases) {
        SCOPED_TRACE(std::string(theme) + "/" + background);
        GameFixture fixture({.launch = Launch::Returning});
        PlayerInfo::SetDiceTheme(theme);
        PlayerInfo::SetBG(background);
        PlayerInfo::SetMuteSFX(muteSFX);
        PlayerInfo::SetMuteMusic(muteMusic);
        fixture.Frames(2);

        const GameAssets& assets = *GameAssets::instance();
        const UIController& controls = Controls(fixture);
        EXPECT_EQ(controls.SFXBtn->sprite, muteSFX ? assets.offBtn : assets.onBtn);
        EXPECT_EQ(controls.MusicBtn->sprite, muteMusic ? assets.offBtn : assets.onBtn);

        // The enum value doubles as the index into the frames and previews, so those lists must
        // keep the enum's order.
        const auto themeIndex = static_cast<size_t>(ParseMember<PlayerDiceTheme>(theme));
        const auto backgroundIndex = static_cast<size_t>(ParseMember<PlayerBG>(background));
        ASSERT_EQ(controls.diceThemes.size(), GameAssets::kThemes);
        ASSERT_EQ(controls.backgrounds.size(), GameAssets::kBackgrounds);
        for (size_t i = 0; i < GameAssets::kThemes; ++i) {
            EXPECT_EQ(controls.diceThemes[i]->sprite,
                      i == themeIndex ? assets.SelectedFrame : assets.SelectionFrame)
                << "dice theme " << i;
        }
        for (size_t i = 0; i < GameAssets::kBackgrounds; ++i) {
            EXPECT_EQ(controls.backgrounds[i]->sprite,
                      i == backgroundIndex ? assets.SelectedFrame : assets.SelectionFrame)
                << "background " << i;
        }
        EXPECT_EQ(controls.backgroundPreview->GetComponent<engine::ui::Image>()->sprite,
                  assets.backgroundPreview[backgroundIndex]);

        // The theme tab's own entry shows the same template's picture.
        const engine::Transform& holder = controls.dicePreviewHolder->transform();
        // Asserted first because GetChild(0) below needs a child; exactly 1 also rules out a
        // stacked preview.
        ASSERT_EQ(holder.childCount(), 1);
        // For "Christmas" this gives "DiceTheme(Christmas)Preview"; the first child of that entry
        // carries the picture.
        const std::string entry = "DiceTheme(" + std::string(theme) + ")Preview";
        const auto* expected =
            fixture.Find(entry)->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>();
        EXPECT_EQ(holder.GetChild(0)->gameObject().GetComponent<engine::ui::Image>()->sprite,
                  expected->sprite);
    }
}

// The dice-theme preview is replaced, never stacked, each time the frames are brought up to date.
TEST(UIControllerTest, ANewDiceThemeReplacesThePreview) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Frames(1);
    UIController& controls = Controls(fixture);
    // The Ref does not keep the preview alive: it turns false once the object is destroyed, which
    // is what the check below relies on.
    const engine::Ref<engine::GameObject> before(
        &controls.dicePreviewHolder->transform().GetChild(0)->gameObject());

    // The choice is stored first, because updateSelectedDiceFrame reads it back to pick the frame
    // and the preview.
    PlayerInfo::SetDiceTheme("Classic2");
    controls.updateSelectedDiceFrame();
    fixture.Frames(1);
    EXPECT_FALSE(before);
    EXPECT_EQ(controls.dicePreviewHolder->transform().childCount(), 1);
    EXPECT_EQ(controls.diceThemes[static_cast<size_t>(PlayerDiceTheme::Classic2)]->sprite,
              GameAssets::instance()->SelectedFrame);
}

struct TutorialCase {
    const char* tutorial;
    const char* okButton;
    // The goal panel opens the Bomb and Undo tutorials with touches off; the first launch's start-up
    // shows the how-to-play one over a game it has just started.
    bool openedByGoalPanel;
};

TEST(UIControllerTest, ATutorialsButtonClosesItForGoodAndAllowsTouches) {
    const TutorialCase cases[] = {
        {"howToPlayTut", "howToPlayTutOkBtn", false},
        {"bomberTut", "bomberTutOkBtn", true},
        {"undoTut", "undoTutOkBtn", true},
    };
    for (const auto& [tutorial, okButton, openedByGoalPanel] : cases) {
        SCOPED_TRACE(tutorial);
        GameFixture fixture;
        fixture.Frames(1);
        ASSERT_TRUE(fixture.StartNewGame());
        // The goal panel's two steps, done by hand: show the tutorial, then take the hold that
        // turns touches off.
        if (openedByGoalPanel) {
            fixture.Find(tutorial)->SetActive(true);
            GameController::IsInputEnabled.Take(InputHold::Tutorial);
        }
        ASSERT_TRUE(Active(fixture, tutorial));

        ASSERT_TRUE(fixture.Tap(okButton));
        // The first launch's card, still up under a goal's tutorial, keeps holding the piece.
        const bool cardStillUp = openedByGoalPanel && Active(fixture, "howToPlayTut");
        // Input returns only when the last card is gone. For howToPlayTut that is this tap; for
        // bomberTut the first launch's card is still up, so input stays off until that one is
        // tapped below.
        EXPECT_EQ(static_cast<bool>(GameController::IsInputEnabled), !cardStillUp);
        fixture.Frames(1);
        // Removed, not just hidden: Find returns null for it but still finds the other two, which
        // may be inactive.
        EXPECT_EQ(fixture.Find(tutorial), nullptr);
        for (const TutorialCase& other : cases) {
            // Compares addresses, not text, which works because both pointers come from the same
            // array.
            if (other.tutorial == tutorial) continue;
            EXPECT_NE(fixture.Find(other.tutorial), nullptr) << other.tutorial;
        }
        if (cardStillUp) {
            ASSERT_TRUE(fixture.Tap("howToPlayTutOkBtn"));
            EXPECT_TRUE(GameController::IsInputEnabled);
        }
    }
}

}  // namespace
}  // namespace dice::testing
