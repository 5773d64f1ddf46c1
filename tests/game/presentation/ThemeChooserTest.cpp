/*
 * Drives the theme panel by tapping its buttons in a running game and checks what changes: dice,
 * tiles, backgrounds, selection frames, previews, stored names and sounds. The helpers at the top
 * compare the scene with the art tables in GameAssets, using an enumerator's value as the index
 * into them. Sounds are counted as voices in the shared mixer, so a test stops all voices just
 * before the tap it measures. Other tests cover a relaunch, the size of small background art, the
 * tabs, and the ways out of the panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/assets/Image.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "presentation/GameAssets.h"
#include "presentation/UIController.h"

namespace dice::testing {
namespace {

// Looked up on every call and not kept, because a relaunch or a new fixture brings a new
// controller. The instance must have been set by the scene's start-up first.
UIController& Controls() { return *UIController::instance; }
// True only if the object and all its parents are active, so a button inside a closed panel counts
// as inactive. The name must exist, since the result of Find is dereferenced.
bool Active(const GameFixture& fixture, const char* name) { return fixture.Find(name)->activeInHierarchy(); }

// Without an audio device nothing mixes, so every sound started stays a playing voice; the music is one.
int EffectVoices(const GameFixture& fixture) {
    const auto* music = fixture.Find<engine::AudioSource>("Music");
    // Subtracts the music only while it plays. After StopAll it is not counted in either term, so
    // one tap's sound gives 1 - 0 = 1; with the music running it would be 2 - 1 = 1.
    return engine::AudioMixer::Get().playingCount() - (music && music->isPlaying() ? 1 : 0);
}

const engine::Sprite* PreviewShown() {
    const engine::Transform& holder = Controls().dicePreviewHolder->transform();
    // Anything but a single child gives null, which then fails the comparison with the expected
    // picture. Previews piling up in the holder are caught this way.
    if (holder.childCount() != 1) return nullptr;
    return holder.GetChild(0)->gameObject().GetComponent<engine::ui::Image>()->sprite;
}

// The picture the theme panel's own entry for `theme` shows, made from the same template.
const engine::Sprite* EntryPicture(const GameFixture& fixture, const std::string& theme) {
    // Builds names such as "DiceTheme(Oceanic)Preview". The picture sits on the entry's first
    // child, as it does in the holder.
    const engine::GameObject* entry = fixture.Find("DiceTheme(" + theme + ")Preview");
    return entry->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>()->sprite;
}

// Checks the unselected frames too, so a choice that lights the new frame without clearing the old
// one fails.
void ExpectFrames(const std::vector<engine::Ref<engine::ui::Image>>& frames, size_t selected) {
    const GameAssets& assets = *GameAssets::instance();
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->sprite, i == selected ? assets.SelectedFrame : assets.SelectionFrame) << i;
    }
}

// Every die in the scene, on the board and in the holder, wears the theme's face and colour; the
// Christmas theme adds one of the snow decorations, every other theme none.
void ExpectDiceIn(const GameFixture& fixture, PlayerDiceTheme theme) {
    const GameAssets& assets = *GameAssets::instance();
    const auto t = static_cast<size_t>(theme);
    // There are two faces to choose from, the second for Christmas and the first for the rest,
    // while colours have an entry per theme. That is why the face and colour lookups use different
    // indices.
    const size_t face = theme == PlayerDiceTheme::Christmas ? 1 : 0;
    const auto dice = fixture.scene().FindGameObjectsWithTag("Dice");
    // Without this, a scene with no dice would pass the loop unchecked.
    ASSERT_FALSE(dice.empty());
    for (engine::GameObject* die : dice) {
        const int level = die->GetComponent<Dice>()->level;
        // Levels start at 1 and the table at 0, so level 3 reads entry 2. A level of 0 would turn
        // into a huge index after the cast, hence the fatal check first.
        ASSERT_GE(level, 1);
        const DiceSprite& entry = assets.diceSprites[static_cast<size_t>(level - 1)];
        EXPECT_EQ(Dice::FaceOf(*die)->sprite(), entry.diceSprite[face]) << die->name();
        EXPECT_EQ(die->GetComponent<engine::SpriteRenderer>()->color(), entry.diceColor[t]);
        const engine::Sprite* snow = Dice::SnowOf(*die)->sprite();
        if (theme == PlayerDiceTheme::Christmas) {
            // Which decoration a die gets is left open; it only has to come from the snow list.
            EXPECT_NE(std::find(assets.snow.begin(), assets.snow.end(), snow), assets.snow.end());
        } else {
            EXPECT_EQ(snow, nullptr);
        }
    }
    // The board's tiles take a colour from the theme as well, read with the same index as the dice
    // colours.
    for (const auto& column : fixture.board().allTiles) {
        for (const auto& tile : column) {
            EXPECT_EQ(tile->gameObject().GetComponent<engine::SpriteRenderer>()->color(),
                      assets.tileColor[t]);
        }
    }
}

// In a game, from the settings panel's "Theme" button: every theme through its entry, the current one
// twice. Each choice plays the button sound, stores the name, recolours at once and renews the preview.
TEST(ThemeChooserTest, ChoosingADiceThemeRecoloursEverythingAtOnce) {
    GameFixture fixture({.launch = Launch::Returning});
    ASSERT_TRUE(fixture.StartNewGame());
    ASSERT_TRUE(fixture.Tap("SettingBtn"));
    ASSERT_TRUE(fixture.Tap("Theme"));
    ASSERT_TRUE(Active(fixture, "themeUI"));
    EXPECT_FALSE(Active(fixture, "settingComponents"));
    EXPECT_TRUE(Active(fixture, "BackBtn(Theme)"));

    // Choosing Christmas a second time must behave like a first choice, with sound and a new
    // preview, and not be skipped as unchanged.
    for (const char* theme : {"Christmas", "Christmas", "Oceanic", "Classic2", "Classic"}) {
        SCOPED_TRACE(theme);
        const auto value = ParseMember<PlayerDiceTheme>(theme);
        // This reference turns false once its object is destroyed, so it can tell a replaced
        // preview from one that was merely given another sprite.
        const engine::Ref<engine::GameObject> oldPreview(
            &Controls().dicePreviewHolder->transform().GetChild(0)->gameObject());
        // Clears the voices left by earlier taps, so the count after the next tap belongs to that
        // tap alone.
        engine::AudioMixer::Get().StopAll();
        ASSERT_TRUE(fixture.Tap(("DiceTheme(" + std::string(theme) + ")").c_str()));
        EXPECT_EQ(EffectVoices(fixture), 1) << "one button sound";
        EXPECT_EQ(fixture.preferences().GetString("ActiveDiceTheme"), theme);
        EXPECT_EQ(PlayerInfo::currentDiceTheme, value);
        ExpectDiceIn(fixture, value);
        ExpectFrames(Controls().diceThemes, static_cast<size_t>(value));
        EXPECT_FALSE(oldPreview) << "the old preview stays";
        EXPECT_EQ(PreviewShown(), EntryPicture(fixture, theme));
    }
}

// A new die (the next piece, a merge's result) takes the theme chosen before it was made.
TEST(ThemeChooserTest, LaterDiceAndARelaunchKeepTheChosenTheme) {
    GameFixture fixture({.launch = Launch::Returning});
    ASSERT_TRUE(fixture.StartNewGame());
    fixture.game().SetDiceTheme("Christmas");
    fixture.game().SetBG("Xmas");
    fixture.Frames(1);

    // The dice checked below are made after the restart, so their look can come only from the
    // stored choice, not from the recolouring that SetDiceTheme did to the earlier ones.
    fixture.Relaunch();
    ASSERT_TRUE(fixture.StartNewGame());
    EXPECT_EQ(PlayerInfo::currentDiceTheme, PlayerDiceTheme::Christmas);
    ExpectDiceIn(fixture, PlayerDiceTheme::Christmas);
    // Christmas among the dice themes and Xmas among the backgrounds both stand at index 3.
    ExpectFrames(Controls().diceThemes, 3);
    ExpectFrames(Controls().backgrounds, 3);
    EXPECT_EQ(fixture.game().background->sprite, GameAssets::instance()->background[3]);
}

TEST(ThemeChooserTest, ChoosingABackgroundShowsItOnBothImagesAndThePreview) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Seconds(0.7);
    ASSERT_TRUE(fixture.Tap("MenuThemeBtn"));
    // The entries for backgrounds are on the other tab, which has to be showing before one of them
    // can be tapped.
    ASSERT_TRUE(fixture.Tap("BackgroundTabBtn"));
    const GameAssets& assets = *GameAssets::instance();
    for (const char* background : {"Oceanic", "Dreamy", "Xmas", "Xmas", "Classic"}) {
        SCOPED_TRACE(background);
        // One index serves the background art, its preview art and the row of frames, so the three
        // must keep the order of PlayerBG.
        const auto value = static_cast<size_t>(ParseMember<PlayerBG>(background));
        engine::AudioMixer::Get().StopAll();
        ASSERT_TRUE(fixture.Tap(("Background(" + std::string(background) + ")").c_str()));
        EXPECT_EQ(EffectVoices(fixture), 1);
        EXPECT_EQ(fixture.preferences().GetString("ActiveBG"), background);
        EXPECT_EQ(fixture.game().background->sprite, assets.background[value]);
        // The game and the main menu have separate background images. Both must follow the choice,
        // although just one of them is in view at a time.
        EXPECT_EQ(fixture.game().mainMenuBackground->sprite, assets.background[value]);
        ExpectFrames(Controls().backgrounds, value);
        EXPECT_EQ(Controls().backgroundPreview->GetComponent<engine::ui::Image>()->sprite,
                  assets.backgroundPreview[value]);
    }
}

struct WidthCase {
    int pixels;
    float expectedScale;
};

// Art 1 world unit wide or less is enlarged five times; exactly 1 counts as small.
TEST(ThemeChooserTest, BackgroundScaleFollowsTheArtsWidth) {
    // At 256 pixels per unit, 256 pixels are exactly 1 unit and scale by 5, while 257 are about
    // 1.004 units and keep scale 1. The pair pins the comparison down to a single pixel.
    const WidthCase cases[] = {{128, 5}, {256, 5}, {257, 1}, {1080, 1}};
    for (const auto& [pixels, expectedScale] : cases) {
        SCOPED_TRACE(pixels);
        GameFixture fixture({.launch = Launch::Returning});
        fixture.Frames(1);
        // Sixteen rows of four bytes per pixel, so the 128-pixel case holds 128 * 16 * 4 = 8192
        // bytes. The art and the sprite are locals declared after the fixture and are therefore
        // destroyed before it.
        engine::Image art{pixels, 16, std::vector<uint8_t>(static_cast<size_t>(pixels) * 16 * 4, 255)};
        engine::Sprite sprite{"Art", "test/art", &art, 256};
        // Confirms that the sprite's width in units is pixels / 256; the expected scales below
        // rest on it.
        ASSERT_FLOAT_EQ(sprite.worldSize().x, static_cast<float>(pixels) / 256);
        // Puts the test's art in the Dreamy slot, so that SetBG finds it by the ordinary route
        // through the catalogue.
        GameAssets::instance()->background[static_cast<size_t>(PlayerBG::Dreamy)] = &sprite;

        fixture.game().SetBG("Dreamy");
        for (const engine::ui::Image* image :
             {fixture.game().background.get(), fixture.game().mainMenuBackground.get()}) {
            EXPECT_EQ(image->sprite, &sprite);
            EXPECT_EQ(image->transform().localScale(),
                      engine::Vector3(expectedScale, expectedScale, expectedScale));
        }
        // The scene must not draw the test's art after it is gone.
        fixture.game().SetBG("Classic");
    }
}

// The two tabs switch the header image and which entries show, each with the button sound.
TEST(ThemeChooserTest, TabsSwitchTheHeaderAndTheEntries) {
    GameFixture fixture({.launch = Launch::Returning});
    ASSERT_TRUE(fixture.StartNewGame());
    ASSERT_TRUE(fixture.Tap("SettingBtn"));
    ASSERT_TRUE(fixture.Tap("Theme"));
    const GameAssets& assets = *GameAssets::instance();
    // The panel opens on the dice entries, so beginning with the background tab makes the first
    // tap a real change. The order then covers switching both ways.
    for (const bool dice : {false, true, false}) {
        engine::AudioMixer::Get().StopAll();
        ASSERT_TRUE(fixture.Tap(dice ? "DiceTabBtn" : "BackgroundTabBtn"));
        EXPECT_EQ(EffectVoices(fixture), 1);
        EXPECT_EQ(Controls().SelectionMode->sprite,
                  dice ? assets.ChooseDiceThemeSprite : assets.ChooseBackgroundSprite);
        EXPECT_EQ(Active(fixture, "diceSelections"), dice);
        EXPECT_EQ(Active(fixture, "backgroundSelections"), !dice);
    }
}

// In a game the back button returns to the settings panel's contents; over the main menu there is no
// back button, and closing leaves both panels with touches still off.
TEST(ThemeChooserTest, LeavingTheThemePanel) {
    {
        SCOPED_TRACE("in a game");
        GameFixture fixture({.launch = Launch::Returning});
        ASSERT_TRUE(fixture.StartNewGame());
        ASSERT_TRUE(fixture.Tap("SettingBtn"));
        ASSERT_TRUE(fixture.Tap("Theme"));
        ASSERT_TRUE(fixture.Tap("BackBtn(Theme)"));
        EXPECT_FALSE(Active(fixture, "themeUI"));
        EXPECT_TRUE(Active(fixture, "settingUI"));
        EXPECT_TRUE(Active(fixture, "settingComponents"));
        // Going back closes just the theme panel; the settings panel is still open and keeps
        // touches off.
        EXPECT_FALSE(GameController::IsInputEnabled);
        // Opens the panel again to try the other way out, which closes both panels at once and
        // gives touches back.
        ASSERT_TRUE(fixture.Tap("Theme"));
        ASSERT_TRUE(fixture.Tap("CloseBtn(Theme)"));
        EXPECT_FALSE(Active(fixture, "themeUI"));
        EXPECT_FALSE(Active(fixture, "settingUI"));
        EXPECT_TRUE(GameController::IsInputEnabled);
    }
    {
        SCOPED_TRACE("over the main menu");
        GameFixture fixture({.launch = Launch::Returning});
        fixture.Seconds(0.7);
        engine::AudioMixer::Get().StopAll();
        ASSERT_TRUE(fixture.Tap("MenuThemeBtn"));
        EXPECT_EQ(EffectVoices(fixture), 2) << "the settings panel's sound and the theme panel's";
        EXPECT_TRUE(Active(fixture, "settingUI")) << "the theme panel opens the settings panel first";
        EXPECT_TRUE(Active(fixture, "themeUI"));
        EXPECT_FALSE(Active(fixture, "settingComponents"));
        // Asks for the button's own flag. The helper would also report false if a parent were
        // hidden, and that would not show that the button itself was switched off.
        EXPECT_FALSE(fixture.Find("BackBtn(Theme)")->activeSelf());
        EXPECT_FALSE(GameController::IsInputEnabled);
        ASSERT_TRUE(fixture.Tap("CloseBtn(Theme)"));
        EXPECT_FALSE(Active(fixture, "themeUI"));
        EXPECT_FALSE(Active(fixture, "settingUI"));
        // The panel around it is closed, so its own flag is what tells that the contents will be
        // there when the settings are next opened.
        EXPECT_TRUE(fixture.Find("settingComponents")->activeSelf());
        EXPECT_FALSE(GameController::IsInputEnabled);
        EXPECT_TRUE(Active(fixture, "mainMenu"));
    }
}

}  // namespace
}  // namespace dice::testing
