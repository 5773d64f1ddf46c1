#include "scene/MenuBuilder.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "persistence/PlayerBG.h"
#include "persistence/PlayerDiceTheme.h"
#include "presentation/GameAssets.h"
#include "presentation/UIController.h"
#include "scene/GameWiring.h"
#include "scene/UiFactory.h"

namespace dice {
namespace {

using engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};
// Covers the canvas at the art's own 9:16 aspect on every screen from 9:21 to 3:4.
constexpr Vector2 kCoverSize{1440, 2560};
constexpr float kMenuButtonFont = 66;
constexpr float kEntryFont = 40;
// The card's height follows what it shows; this is only its first size.
constexpr float kSettingsHeight = 1300;
constexpr float kSettingsWidth = 760;
constexpr float kSettingsSpacing = 40;
constexpr float kSettingsButtonSpacing = 30;
// The theme card's top edge; its back and close controls stand beside its header, on the card's face.
constexpr float kThemeTop = 600;
constexpr float kThemeWidth = 900;
constexpr float kThemeCornerX = 350;
constexpr float kThemeControlsDrop = 85;
// Two rows of framed entries, each with its caption under it.
constexpr float kSelectionsHeight = 505;
constexpr float kSelectionsTopRow = 157.5f;
// An empty box reads as "off"; the check mark shows "on".
const engine::Color kCheckBoxTint{0.84f, 0.86f, 0.9f, 1};

// The entries' captions; the objects are named after the members.
constexpr std::array<std::string_view, 4> kDiceThemeCaptions{"Classic", "Oceanic", "Classic 2", "Christmas"};
// Captions are matched by index to the enum's member names and to the previews in GameAssets, so
// reordering one means reordering the others. Selections loops over the size of the dice captions
// for both tabs, so the two arrays must stay equally long.
constexpr std::array<std::string_view, 4> kBackgroundCaptions{"Classic", "Oceanic", "Dreamy", "Xmas"};

}  // namespace

void MenuBuilder::Build() {
    MainMenu();
    SettingsPanel();
    ThemePanel();
}

void MenuBuilder::MainMenu() {
    engine::GameObject* menu = ui_.Fill("mainMenu", canvas_);
    engine::Transform& root = menu->transform();
    // Opaque and taking every press, so nothing of the game below it is reachable from the menu.
    game_.mainMenuBackground = ui_.Image("mainMenuBackground", root, {kCentre, {}, kCoverSize}, "");
    ui_.Icon("menuLogo", root, {kCentre, {0, 700}, {380, 380}}, "previews/dice_classic");
    ui_.Ribbon("menuTitleRibbon", "menuTitle", root, {kCentre, {0, 430}, {960, 214}}, "Dice Merge", 92);
    MenuControls(root);
    engine::Button* themes =
        ui_.IconButton("MenuThemeBtn", root, {kTopLeft, {100, -100}, {130, 130}}, "icons/theme");
    // The settings panel's Themes button calls the same trigger without an argument, so the
    // "MainMenu" text lets the controller tell the two openings apart.
    Wire(*themes, controls_, [](UIController& controls) { controls.TriggerThemeUI("MainMenu"); });
    engine::Button* settings =
        ui_.IconButton("MenuSettingBtn", root, {kTopRight, {-100, -100}, {130, 130}}, "icons/settings");
    Wire(*settings, controls_, [](UIController& controls) { controls.TriggerSettingUI(); });
    game_.mainMenu = controls_.mainMenu = menu;
}

void MenuBuilder::MenuControls(engine::Transform& menu) {
    // The column is stacked by hand: the card ends at 80 - 220 = -140, New Game spans -166 to -354
    // and Resume -376 to -564. Making one taller means moving those below it.
    engine::Transform& card = ui_.Card("menuCard", menu, {kCentre, {0, 80}, {620, 440}})->transform();
    ui_.Icon("menuTrophy", card, {kCentre, {0, 110}, {120, 120}}, "icons/trophy");
    ui_.Label("menuBestTxt", card, {kCentre, {0, 12}, {560, 60}}, "BEST SCORE", 44, ui_.Colour("textMuted"));
    game_.menuHighScore =
        ui_.Label("menuHighScore", card, {kCentre, {0, -84}, {560, 110}}, "0", 96, ui_.Colour("textDark"));

    engine::Button* newGame = ui_.TextButton("newGameBtn", menu, {kCentre, {0, -260}, {600, 188}}, "green",
                                             "New Game", kMenuButtonFont, "icons/play");
    Wire(*newGame, game_, [](GameController& game) { game.StartGame("New"); });
    engine::Button* resume = ui_.TextButton("resumeBtn", menu, {kCentre, {0, -470}, {600, 188}}, "orange",
                                            "Resume", kMenuButtonFont, "icons/restart");
    Wire(*resume, game_, [](GameController& game) { game.Resume(); });
    // The opening routine makes them usable once the opening board has settled.
    newGame->setInteractable(false);
    // Locking and hiding are separate states: showing the resume object later does not by itself
    // make its button usable.
    resume->setInteractable(false);
    // Shown by the start-up only when there is a game to resume.
    resume->gameObject().SetActive(false);
    game_.newGameBtn = &newGame->gameObject();
    game_.resumeBtn = &resume->gameObject();
}

// Held active: the settings controller's start-up flips the panel once, so the game starts with it closed.
// Over the main menu the in-game buttons are hidden, and the card closes up around the toggles.
void MenuBuilder::SettingsPanel() {
    engine::GameObject* panel = ui_.Overlay("settingUI", canvas_);
    engine::GameObject* contents =
        ui_.Node("settingComponents", panel->transform(), {kCentre, {}, {kSettingsWidth, kSettingsHeight}});
    engine::ui::Image* cardImage =
        ui_.Card("settingCard", contents->transform(), {kCentre, {}, {kSettingsWidth, kSettingsHeight}});
    engine::Transform& card = cardImage->transform();
    const Place ribbon{kTop, {0, -50}, {880, 200}};
    ui_.Ribbon("settingRibbon", "settingTitle", card, ribbon, "Settings", 68);
    engine::Button* close =
        ui_.IconButton("CloseBtn(Setting)", card, UiFactory::CloseInFirstRow(kSettingsWidth), "icons/close");
    Wire(*close, controls_, [](UIController& controls) { controls.TriggerSettingUI(); });

    engine::GameObject* sounds = ui_.Node("settingSounds", card, {kCentre, {}, {600, 150}});
    const engine::Sprite* soundOn = GameAssets::instance()->onBtn;
    struct Toggle {
        const char* name;
        const char* caption;
        float x;
        engine::Ref<engine::ui::Image>& image;
        void (GameController::*trigger)();
    };
    for (const auto& [name, caption, x, image, trigger] :
         {Toggle{"SFXBtn", "Sound", -150, controls_.SFXBtn, &GameController::TriggerMuteSFX},
          Toggle{"MusicBtn", "Music", 150, controls_.MusicBtn, &GameController::TriggerMuteMusic}}) {
        engine::ui::Image* toggle = ui_.Image(name, sounds->transform(), {kCentre, {x, 0}, {150, 150}}, "");
        image = toggle;
        toggle->sprite = soundOn;
        toggle->preserveAspect = true;
        Wire(*ui_.Tappable(*toggle), game_, [member = trigger](GameController& game) { (game.*member)(); });
        ui_.Label(std::string(name) + "Label", sounds->transform(), {kCentre, {x, -110}, {260, 60}}, caption,
                  44, ui_.Colour("textDark"));
    }
    engine::GameObject* piece = PieceAboveFingerToggle(card);

    // Its own stack: the settings controller hides each of its buttons over the main menu.
    engine::GameObject* buttonsNode = ui_.Node("settingBtns", card, {kCentre, {}, {560, 510}});
    engine::Transform& buttons = buttonsNode->transform();
    // Back to the game: it closes the panel.
    engine::Button* resume =
        ui_.TextButton("Resume", buttons, {kCentre, {}, {540, 150}}, "green", "Resume", 60, "icons/play");
    Wire(*resume, controls_, [](UIController& controls) { controls.TriggerSettingUI(); });
    engine::Button* restart = ui_.TextButton("Restart", buttons, {kCentre, {}, {540, 150}}, "orange",
                                             "Restart", 60, "icons/restart");
    Wire(*restart, game_, [](GameController& game) { game.Restart(); });
    engine::Button* theme =
        ui_.TextButton("Theme", buttons, {kCentre, {}, {540, 150}}, "blue", "Themes", 60, "icons/theme");
    Wire(*theme, controls_, [](UIController& controls) { controls.TriggerThemeUI(); });
    auto* buttonStack = buttonsNode->AddComponent<engine::StackLayout>();
    buttonStack->spacing = kSettingsButtonSpacing;
    for (engine::Button* button : {resume, restart, theme})
        buttonStack->items.emplace_back(&button->gameObject());
    ui_.Stack(*cardImage, UiFactory::DepthBelowTop(ribbon), kSettingsSpacing,
              {&close->gameObject(), sounds, piece, buttonsNode});
    controls_.settingUI = panel;
    controls_.settingComponents = contents;
    controls_.settingBtns = buttonsNode;
}

// A check box with its caption, one row of the panel. The caption belongs to the box's button, so a tap
// on the words toggles it too.
engine::GameObject* MenuBuilder::PieceAboveFingerToggle(engine::Transform& card) {
    engine::GameObject* row = ui_.Node("PieceAboveFingerRow", card, {kCentre, {}, {600, 100}});
    engine::ui::Image* toggle = ui_.Image("PieceAboveFingerBtn", row->transform(),
                                          {kCentre, {-250, 0}, {100, 100}}, "ui/button_round", kCheckBoxTint);
    Wire(*ui_.Tappable(*toggle), controls_,
         [](UIController& controls) { controls.TriggerPieceAboveFinger(); });
    engine::ui::Image* check =
        ui_.Icon("PieceAboveFingerCheck", toggle->transform(), {kCentre, {}, {70, 70}}, "icons/check");
    ui_.Label("PieceAboveFingerLabel", toggle->transform(), {kCentre, {310, 0}, {480, 80}},
              "Piece above finger", 44, ui_.Colour("textDark"))
        ->raycastTarget = true;
    controls_.PieceAboveFingerBtn = toggle;
    controls_.pieceAboveFingerCheck = &check->gameObject();
    return row;
}

// The card hangs from a fixed top edge, so the back and close controls beside its header stay on it.
void MenuBuilder::ThemePanel() {
    engine::GameObject* panel = ui_.Overlay("themeUI", canvas_);
    engine::Transform& root = panel->transform();
    engine::ui::Image* cardImage =
        ui_.Card("themeCard", root, {kCentre, {0, kThemeTop}, {kThemeWidth, 1200}});
    cardImage->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
    engine::Transform& card = cardImage->transform();
    const Place headerPlace{kTop, {0, -70}, {560, 140}};
    engine::ui::Image* header = ui_.Image("SelectionMode", card, headerPlace, "");
    header->sprite = GameAssets::instance()->ChooseDiceThemeSprite;
    header->raycastTarget = false;
    controls_.SelectionMode = header;

    engine::GameObject* tabs = ui_.Node("themeTabs", card, {kCentre, {}, {700, 106}});
    engine::Button* diceTab =
        ui_.TextButton("DiceTabBtn", tabs->transform(), {kCentre, {-176, 0}, {340, 106}}, "blue", "Dice", 44);
    Wire(*diceTab, controls_, [](UIController& controls) { controls.SetChooseDiceTheme(); });
    engine::Button* backgroundTab = ui_.TextButton(
        "BackgroundTabBtn", tabs->transform(), {kCentre, {176, 0}, {340, 106}}, "orange", "Background", 42);
    Wire(*backgroundTab, controls_, [](UIController& controls) { controls.SetChooseBackground(); });
    ThemeTabLooks(*diceTab, *backgroundTab);

    engine::GameObject* previews = ui_.Node("themePreviews", card, {kCentre, {}, {700, 220}});
    // The settings controller puts the chosen theme's preview in it.
    controls_.dicePreviewHolder =
        ui_.Node("dicePreviewHolder", previews->transform(), {kCentre, {-170, 0}, {220, 220}});
    engine::ui::Image* backgroundPreview =
        ui_.Image("backgroundPreview", previews->transform(), {kCentre, {170, 0}, {220, 220}}, "");
    backgroundPreview->sprite = GameAssets::instance()->backgroundPreview.front();
    backgroundPreview->preserveAspect = true;
    backgroundPreview->raycastTarget = false;
    controls_.backgroundPreview = &backgroundPreview->gameObject();

    controls_.diceSelections = Selections(card, "diceSelections", "DiceTheme", true);
    controls_.backgroundSelections = Selections(card, "backgroundSelections", "Background", false);
    controls_.backgroundSelections->SetActive(false);
    ui_.Stack(*cardImage, UiFactory::DepthBelowTop(headerPlace), 24,
              {tabs, previews, controls_.diceSelections.get(), controls_.backgroundSelections.get()});

    // Direct children of the panel: the settings controller finds the back control by name there.
    // Back to the settings panel; closing leaves both panels (over the main menu, where the theme panel
    // opened the settings panel itself, that is the only way out).
    engine::Button* back =
        ui_.IconButton("BackBtn(Theme)", root,
                       {kCentre, {-kThemeCornerX, kThemeTop - kThemeControlsDrop}, {110, 110}}, "icons/undo");
    Wire(*back, controls_, [](UIController& controls) { controls.TriggerThemeUI(); });
    engine::Button* close =
        ui_.IconButton("CloseBtn(Theme)", root,
                       {kCentre, {kThemeCornerX, kThemeTop - kThemeControlsDrop}, {110, 110}}, "icons/close");
    Wire(*close, controls_, [](UIController& controls) { controls.TriggerSettingUI(); });
    panel->SetActive(false);
    controls_.themeUI = panel;
}

// The chosen tab keeps its colour; the other turns grey with a dark caption.
void MenuBuilder::ThemeTabLooks(engine::Button& diceTab, engine::Button& backgroundTab) {
    for (const auto& [tab, button] :
         {std::pair{&controls_.diceTab, &diceTab}, std::pair{&controls_.backgroundTab, &backgroundTab}}) {
        tab->face = button->gameObject().GetComponent<engine::ui::Image>();
        tab->caption = button->transform()
                           .Find(button->gameObject().name() + "Label")
                           ->gameObject()
                           .GetComponent<engine::Text>();
        tab->chosenSprite = tab->face->sprite;
        tab->chosenRimWidth = tab->caption->outlineWidth;
    }
    controls_.unchosenTabSprite = engine::SpriteLibrary::Get("ui/button_grey");
    controls_.chosenTabText = ui_.Colour("buttonText");
    controls_.unchosenTabText = ui_.Colour("textDark");
    controls_.MarkThemeTabs(true);
}

engine::GameObject* MenuBuilder::Selections(engine::Transform& card, const std::string& name,
                                            const std::string& prefix, bool dice) {
    engine::GameObject* tab = ui_.Node(name, card, {kCentre, {}, {700, kSelectionsHeight}});
    const GameAssets& assets = *GameAssets::instance();
    std::vector<engine::Ref<engine::ui::Image>>& frames = dice ? controls_.diceThemes : controls_.backgrounds;
    for (size_t i = 0; i < kDiceThemeCaptions.size(); ++i) {
        const std::string_view member =
            dice ? EnumMembers<PlayerDiceTheme>::names[i] : EnumMembers<PlayerBG>::names[i];
        const std::string entryName = prefix + "(" + std::string(member) + ")";
        const Vector2 at{i % 2 == 0 ? -180.0f : 180.0f, i < 2 ? kSelectionsTopRow : kSelectionsTopRow - 260};
        engine::ui::Image* frame = ui_.Image(entryName, tab->transform(), {kCentre, at, {190, 190}}, "");
        frame->sprite = assets.SelectionFrame;
        engine::Button* choose = ui_.Tappable(*frame);
        const std::string chosen(member);
        if (dice) {
            Wire(*choose, game_, [chosen](GameController& game) { game.SetDiceTheme(chosen); });
        } else {
            Wire(*choose, game_, [chosen](GameController& game) { game.SetBG(chosen); });
        }
        frames.emplace_back(frame);
        engine::Transform& preview =
            ui_.Node(entryName + "Preview", frame->transform(), {kCentre, {}, {150, 150}})->transform();
        if (dice) {
            engine::GameObject* picture = ui_.scene().Instantiate(assets.DicePreview[i]);
            picture->transform().SetParent(&preview, false);
        } else {
            engine::ui::Image* picture = preview.gameObject().AddComponent<engine::ui::Image>();
            picture->sprite = assets.backgroundPreview[i];
            picture->preserveAspect = true;
            picture->raycastTarget = false;
        }
        ui_.Label(entryName + "Label", frame->transform(), {kCentre, {0, -122}, {300, 56}},
                  std::string(dice ? kDiceThemeCaptions[i] : kBackgroundCaptions[i]), kEntryFont,
                  ui_.Colour("textDark"));
    }
    return tab;
}

}  // namespace dice
